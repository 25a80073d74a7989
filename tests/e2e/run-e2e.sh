#!/usr/bin/env bash
# End-to-end journeys through the real window: the real executable under Xvfb with the
# accessibility bus on, the demo account service and a real OpenVPN server, all inside
# a private network namespace, and a gnome-keyring Secret Service on a private D-Bus.
# Usage: run-e2e.sh CLIENT [journey ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
client=$(readlink -f "$1"); shift

if [ "${TOLVARA_E2E_INSIDE:-}" != 1 ]; then
  if [ "$(id -u)" -ne 0 ] || ! unshare -n true 2>/dev/null; then
    echo "e2e: SKIPPED: needs root for a private network namespace (the VPN server needs a tun device)"
    exit 0
  fi
  export TOLVARA_E2E_INSIDE=1
  exec unshare -n -- "$0" "$client" "$@"
fi
ip link set lo up

work=$(mktemp -d /tmp/tolvara-e2e.XXXXXX)
chmod 700 "$work"
# The client's OpenVPN outlives it by design; only that one (started with its management
# interface) is ended here, and the demo's server goes with the demo's job.
cleanup() { kill $(jobs -p) 2>/dev/null || true
            pkill -KILL -f -- "--config $work/private/" 2>/dev/null || true
            wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM

display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1280x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display
# A tray host (XEmbed) for the client's tray icon, at the screen's top right.
trayer --edge top --align right --widthtype request --height 32 >"$work/trayer.log" 2>&1 &

# The demo service and VPN server (already inside the namespace, so it keeps the server
# that checks user name and password).
TOLVARA_DEMO_INSIDE=1 TOLVARA_DEMO_ENV_OUT="$work/demo.env" \
  "$here/../../tools/demo/run-demo.sh" "$(dirname "$client")" --headless >"$work/demo.log" 2>&1 &
for _ in $(seq 300); do [ -s "$work/demo.env" ] && break; sleep 0.05; done
[ -s "$work/demo.env" ] || { cat "$work/demo.log"; echo "e2e: the demo did not start"; exit 1; }

mkdir -p "$work/home/data/keyrings"
chmod 700 "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home" \
XDG_CONFIG_HOME="$work/home/config" \
  dbus-run-session -- bash -c '
    printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    exec /usr/bin/python3 "$0/journeys.py" "$@"' "$here" \
      --client "$client" --env-file "$work/demo.env" --work "$work" "$@"
