#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the client need, or,
# given package names, those instead (the Windows scripts name theirs).
set -euo pipefail

default_packages=(
  # build
  build-essential cmake ninja-build clang-format
  # the fuzz targets (libFuzzer and the sanitizer runtimes come with Debian's clang)
  clang libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev qt6-networkauth-dev qtkeychain-qt6-dev libgl1-mesa-dev
  # the translations: lupdate and lrelease, Qt's own texts, and fonts for Chinese, Japanese
  # and Korean
  qt6-l10n-tools qt6-translations-l10n fonts-noto-cjk
  qt6-qpa-plugins libxkbcommon-x11-0
  # test fixtures: an HTTP server for the fake account API (it needs websockets too)
  qt6-httpserver-dev qt6-websockets-dev
  # real peers and the desktop the tests drive
  openvpn openssl iputils-ping procps iproute2 util-linux
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-tools at-spi2-core python3-pyatspi
  # a system tray (XEmbed) for the tray suite under Xvfb
  trayer
  # the journeys read the screen (theme check, README pictures)
  imagemagick
  fonts-dejavu-core
)
if [ "$#" -gt 0 ]; then packages=("$@"); else packages=("${default_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
