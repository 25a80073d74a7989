#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows build and its tests under Wine need: the
# cross compilers, NSIS, Wine and a private X server for the client, and the Linux OpenVPN
# server (with OpenSSL for its throwaway certificates and iproute2 for its namespace's
# loopback) that the real openvpn.exe connects to.
set -euo pipefail
exec "$(dirname "$0")/../install-deps.sh" \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  cmake ninja-build xz-utils patch nsis wine wine64 xvfb xauth xdotool imagemagick python3 \
  openvpn openssl iproute2 util-linux
