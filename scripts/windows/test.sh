#!/usr/bin/env bash
# Checks what Windows reads from tolvara.exe (window program, manifest, version, icon), then
# runs the Windows build's suites, the journey of the real tolvara.exe and the installer
# under Wine, in a throwaway Wine prefix and a private X server, with our instance of
# OpenVPN's interactive service registered and running there. Needs
# scripts/windows/build.sh first.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${TOLVARA_WIN_BUILD_DIR:-$here/build-windows}
[ -f "$build/tolvara.exe" ] || { echo "no Windows build in $build: run scripts/windows/build.sh" >&2; exit 1; }
"$here/scripts/windows/install-deps.sh"

version=$(sed -n 's/^project(Tolvara VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
"$here/tests/windows/check-program.sh" "$build/tolvara.exe" "$version"

work=$(mktemp -d /tmp/tolvara-wine.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Wine's window station wants one even for the offscreen suites.
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1100x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$n
  break
done
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done

echo "windows tests: preparing a Wine prefix"
timeout 300 wineboot --init >/dev/null 2>&1
wineserver -w

# Our instance of OpenVPN's interactive service from the test install (the stand-in is its
# openvpn.exe). Wine stops a service at once unless its wineserver stays.
wineserver -p
"$here/tests/windows/register-service.sh" "$build/install-test/Tolvara"
echo "windows tests: the tunnel service runs"
export TOLVARA_TUNNEL_SERVICE_REQUIRED=1

(cd "$build" && ctest --output-on-failure --timeout 600)
"$here/tests/windows/run-journey.sh" "$build"
"$here/tests/windows/run-installer.sh" "$build/TolvaraSetup-test.exe"
