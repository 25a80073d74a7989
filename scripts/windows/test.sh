#!/usr/bin/env bash
# Checks what Windows reads from tolvara.exe (window program, manifest, version, icon), then
# runs the Windows build's suites, the journey of the real tolvara.exe and the installer
# under Wine, in a throwaway Wine prefix and a private X server, with our instance of
# OpenVPN's interactive service registered and running there: the real openvpn.exe and
# openvpnserv.exe of the test install, against a real OpenVPN server on Linux.
# Everything after the program check runs in a network namespace of its own that has only
# its loopback (the VPN server needs a tun device, and Wine's sockets live in its
# wineserver, which must start in there too): needs root. Needs scripts/windows/build.sh
# first.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${TOLVARA_WIN_BUILD_DIR:-$here/build-windows}")
[ -f "$build/tolvara.exe" ] || { echo "no Windows build in $build: run scripts/windows/build.sh" >&2; exit 1; }

if [ "${TOLVARA_WIN_TEST_INSIDE:-}" != 1 ]; then
  "$here/scripts/windows/install-deps.sh"
  version=$(sed -n 's/^project(Tolvara VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
  "$here/tests/windows/check-program.sh" "$build/tolvara.exe" "$version"
  # A user with sudo gets the namespace through it, as the install steps get their packages.
  as_root=()
  if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then
    as_root=(sudo)
  fi
  if ! "${as_root[@]}" unshare -n true 2>/dev/null; then
    echo "windows tests: need root for a private network namespace (the tests' VPN server opens a tun device)" >&2
    exit 1
  fi
  exec "${as_root[@]}" env TOLVARA_WIN_TEST_INSIDE=1 TOLVARA_WIN_BUILD_DIR="$build" \
    ${TOLVARA_WIN_CTEST_ARGS+TOLVARA_WIN_CTEST_ARGS="$TOLVARA_WIN_CTEST_ARGS"} unshare -n -- "$0" "$@"
fi
ip link set lo up

work=$(mktemp -d /tmp/tolvara-wine.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "${vpn_pid:-}" ] || kill "$vpn_pid" 2>/dev/null || true
  [ -z "${xvfb_pid:-}" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
started=$(date +%s)
say() { echo "windows tests [$(($(date +%s) - started)) s]: $*"; }

# A display of our own: Wine's window station wants one even for the offscreen suites.
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1100x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$n
  break
done
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done

say "preparing a Wine prefix"
timeout 300 wineboot --init >/dev/null 2>&1
wineserver -w

# Our instance of OpenVPN's interactive service from the test install, with the real
# openvpn.exe. Wine stops a service at once unless its wineserver stays.
wineserver -p
"$here/tests/windows/register-service.sh" "$build/install-test/Tolvara"
say "the tunnel service runs"
export TOLVARA_TUNNEL_SERVICE_REQUIRED=1

# The suites' VPN server, and a configuration for it as the account API hands one out
# (dev null: Wine has no network adapter).
vpn=$work/vpn-suites
mkdir -p "$vpn"
export TOLVARA_TEST_VPN_USER=suite-user TOLVARA_TEST_VPN_PASSWORD=suite-pass-$RANDOM$RANDOM
echo "$TOLVARA_TEST_VPN_PASSWORD" >"$vpn/password"
"$here/tests/windows/vpn-server.sh" "$vpn" 11941 "$TOLVARA_TEST_VPN_USER" >"$vpn/server.out" 2>&1 &
vpn_pid=$!
for _ in $(seq 100); do grep -qs 'Initialization Sequence Completed' "$vpn/server.log" && break; sleep 0.1; done
grep -qs 'Initialization Sequence Completed' "$vpn/server.log" ||
  { cat "$vpn/server.out" "$vpn/server.log" >&2 || true; echo "windows tests: the VPN server did not start" >&2; exit 1; }
{
  printf '%s\n' client 'dev null' 'proto udp4' 'remote 127.0.0.1 11941' nobind \
    ifconfig-noexec route-noexec 'remote-cert-tls server' 'connect-retry 1 1' 'verb 3' '<ca>'
  cat "$vpn/ca.crt"
  echo '</ca>'
} >"$vpn/client.ovpn"
export TOLVARA_TEST_VPN_CONFIG
TOLVARA_TEST_VPN_CONFIG=$(windows_path "$vpn/client.ovpn")

# TOLVARA_WIN_CTEST_ARGS: more arguments for ctest (-R test_tunnelservice runs one suite).
# shellcheck disable=SC2086 # one argument per word
(cd "$build" && ctest --output-on-failure --timeout 600 ${TOLVARA_WIN_CTEST_ARGS:-})
say "suites passed"
kill "$vpn_pid" 2>/dev/null || true
wait "$vpn_pid" 2>/dev/null || true
vpn_pid=
"$here/tests/windows/run-journey.sh" "$build"
say "journey passed"
"$here/tests/windows/run-installer.sh" "$build/TolvaraSetup-test.exe"
say "installer test passed"
