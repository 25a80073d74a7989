#!/usr/bin/env bash
# The real tolvara.exe under Wine, driven as a person would: against the demo account
# service on 127.0.0.1, from the test install (scripts/windows/build.sh), whose openvpn.exe
# is the OpenVPN stand-in and whose tunnel service (tests/windows/register-service.sh, run
# by scripts/windows/test.sh) starts it. With a stand-in for ping.exe beside the client
# (recorded English, German and French lines in the OEM code page), it shows the sign-in
# screen, signs in, reaches My Services, opens a service and connects through the service;
# switches server, disconnects and connects again; a second start hands over to it; the
# tunnel outlives the closed window and the next start finds it. An openvpn.exe that the
# journey started itself survives all of it, and no file holds the VPN password. Screens
# are read from the client's navigation log, the connection from its stored settings, the
# stand-in's arguments and parent from its log; the sign-in token goes to Wine's Credential
# Manager; clicks and keys go through xdotool. Runs inside scripts/windows/test.sh (Wine
# prefix, X display and service set up there).
# TOLVARA_SCREENSHOTS=DIR keeps a picture of the connected window as DIR/windows-connected.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run-journey.sh WINDOWS_BUILD_DIR}" && pwd)
toolchain=${TOLVARA_WIN_TOOLCHAIN:-/var/cache/tolvara/win-toolchain}
: "${DISPLAY:?needs an X display}"
: "${WINEPREFIX:?needs a Wine prefix}"

work=$(mktemp -d /tmp/tolvara-journey.XXXXXX)
install=$build/install-test/Tolvara
cleanup() {
  [ -z "${client_pid:-}" ] || kill "$client_pid" 2>/dev/null || true
  [ -z "${other_pid:-}" ] || kill "$other_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -z "${service_pid:-}" ] || kill "$service_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$install/ping.exe"
  rm -rf "$work"
}
trap cleanup EXIT
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
fail() {
  echo "windows journey: FAILED: $*" >&2
  echo "--- client log" >&2; tr -d '\r' <"$client_log" >&2 || true
  echo "--- openvpn stand-in log" >&2; tr -d '\r' <"$work/standin.log" >&2 || true
  import -window root "$work/failure.png" 2>/dev/null && cp "$work/failure.png" /tmp/tolvara-windows-journey-failure.png &&
    echo "(screen at failure: /tmp/tolvara-windows-journey-failure.png)" >&2
  exit 1
}
# until_true SECONDS COMMAND...: runs COMMAND until it succeeds; false when time runs out.
until_true() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
# wait_for WHAT SECONDS COMMAND...: runs COMMAND until it succeeds.
wait_for() {
  local what=$1 seconds=$2; shift 2
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}
client_log=$work/client.log
on_screen() { tr -d '\r' 2>/dev/null <"$client_log" | grep -qx "navigation: $1"; }
stored() { tr -d '\r' 2>/dev/null <"$work/settings.ini" | grep -qx "$1"; }
stored_match() { tr -d '\r' 2>/dev/null <"$work/settings.ini" | grep -Eqx "$1"; }
# Which openvpn.exe runs, from the stand-in's log (Wine cuts a process's command line short
# on the Linux side): every start notes its id and parent, every end by itself its id.
# Ours are those the service started; the other one the journey started itself.
standin_ids() { # standin_ids service|other: ids of the stand-ins started and not ended
  tr -d '\r' 2>/dev/null <"$work/standin.log" | awk -v want="$1" '
    /^pid=/ { pid = substr($0, 5) }
    /^parent=/ { kind = ($0 == "parent=openvpnserv.exe") ? "service" : "other"; if (kind == want) up[pid] = 1 }
    /^ended pid=/ { delete up[substr($0, 11)] }
    END { for (p in up) print p }'
}
ours_count() { standin_ids service | wc -l; }
ours_running() { [ "$(ours_count)" -gt 0 ]; }
one_of_ours() { [ "$(ours_count)" -eq 1 ]; }
none_of_ours() { [ "$(ours_count)" -eq 0 ]; }
other_running() { kill -0 "$other_pid" 2>/dev/null && [ "$(standin_ids other | wc -l)" -eq 1 ]; }

[ -f "$install/data/bin/openvpnserv.exe" ] || fail "no test install in $install (scripts/windows/build.sh)"
# ping.exe beside the client: Windows looks in the program's folder first.
cp "$build/tests/standins/ping.exe" "$install/ping.exe"

# What the stand-in plays and where it notes how it was started. The service gives
# openvpn.exe the user's environment as Windows keeps it, not the client's.
printf '%s\n' 'OpenVPN 2.6.22 x86_64-w64-mingw32 [SSL (OpenSSL)]' \
  'TCP/UDP: Preserving recently used remote address: [AF_INET]127.0.0.1:11940' \
  'Initialization Sequence Completed' '@hang' >"$work/standin.script"
set_user_env() { timeout 60 wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1; }
set_user_env TOLVARA_OPENVPN_STANDIN_SCRIPT "$(windows_path "$work/standin.script")"
set_user_env TOLVARA_OPENVPN_STANDIN_LOG "$(windows_path "$work/standin.log")"

# Someone else's OpenVPN on the same machine, started by the journey itself: nothing the
# client does may end it.
echo "client" >"$work/other.ovpn"
(cd "$install/data/bin" && exec wine openvpn.exe --config "$(windows_path "$work/other.ovpn")" \
  </dev/null >"$work/other.log" 2>&1) &
other_pid=$!
wait_for "the unrelated openvpn.exe to run" 60 other_running

echo "placeholder CA" >"$work/ca.crt"
python3 "$root/tools/demo/demo_service.py" --vpn-port 11940 --ca "$work/ca.crt" \
  --env-out "$work/demo.env" >"$work/service.log" 2>&1 &
service_pid=$!
wait_for "the demo account service started" 10 test -s "$work/demo.env"

mkdir -p "$work/temp"
start_client() { # start_client LOG: tolvara.exe from the install folder, this journey's settings
  cd "$install"
  TOLVARA_SETTINGS_FILE=$(windows_path "$work/settings.ini") \
    TOLVARA_FLAG_SCHEME=http: TOLVARA_LOG_NAVIGATION=1 TOLVARA_TIMINGS=splash=500 \
    TOLVARA_TEMP_DIR=$(windows_path "$work/temp") WINEDEBUG=-all \
    exec wine tolvara.exe --env-file "$(windows_path "$work/demo.env")" </dev/null >"$1" 2>&1
}
(start_client "$client_log") &
client_pid=$!

wait_for "the sign-in screen" 90 on_screen LoginScreen
window=$(xdotool search --sync --onlyvisible --name '^Tolvara$' | head -1)
[ -n "$window" ] || fail "no window named Tolvara"
sleep 1
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
. "$here/journey-layout.sh"
# TOLVARA_JOURNEY_SNAPSHOTS=DIR keeps a picture of every screen reached (for measuring).
snap() {
  [ -n "${TOLVARA_JOURNEY_SNAPSHOTS:-}" ] || return 0
  sleep 1
  mkdir -p "$TOLVARA_JOURNEY_SNAPSHOTS" && import -window "$window" "$TOLVARA_JOURNEY_SNAPSHOTS/$1.png"
}
snap signin

# Sign in with the sample account (two services).
click "${EMAIL_FIELD[@]}"
xdotool type --delay 20 'demo@tolvara.test'
click "${PASSWORD_FIELD[@]}"
xdotool type --delay 20 'demo1234'
xdotool key Return
wait_for "My Services after signing in" 30 on_screen ServicesScreen
snap services
echo "windows journey: signed in, My Services shown"

# The first service opens its connection screen; the button connects. The screen names
# itself before its rows or its service have arrived, so a press that found nothing yet
# under the pointer is made again; the button is pressed again only while nothing came of
# the press before (a press once connected would disconnect).
for _ in 1 2 3 4 5 6; do
  click "${FIRST_SERVICE[@]}"
  until_true 5 on_screen ConnectionScreen && break
done
wait_for "the connection screen" 1 on_screen ConnectionScreen
sleep 2
snap connection
for _ in 1 2 3; do
  click "${CONNECT_BUTTON[@]}"
  until_true 15 stored 'isconnected=1' && break
done
wait_for "Connected (isconnected=1 stored)" 1 stored 'isconnected=1'
standin_said() { tr -d '\r' 2>/dev/null <"$work/standin.log" | grep -qx -- "$1"; }
standin_said 'parent=openvpnserv.exe' || fail "openvpn.exe was not started by the tunnel service"
standin_said '--block-outside-dns' || fail "openvpn.exe was started without --block-outside-dns"
[ "$(ours_count)" -eq 1 ] || fail "$(ours_count) openvpn.exe of ours run instead of one"
echo "windows journey: connected through the tunnel service (openvpnserv.exe started openvpn.exe)"
sleep 1
if [ -n "${TOLVARA_SCREENSHOTS:-}" ]; then
  mkdir -p "$TOLVARA_SCREENSHOTS"
  import -window "$window" "$TOLVARA_SCREENSHOTS/windows-connected.png"
fi

# Smart Location is the fastest server of the sweep: only the German stand-in lines answer
# below a millisecond (New York 1 and Sydney 2 of the demo, ids 301 and 502), so the switch
# lands there only when the German output was read. The switch ends the tunnel (over the
# management interface), waits and connects again.
click "${SMART_LOCATION[@]}"
wait_for "the switch to the German-answering server" 30 stored_match 'serverid=(301|502)'
wait_for "Connected again after the switch" 30 stored 'isconnected=1'
wait_for "one openvpn.exe of ours after the switch" 30 one_of_ours
other_running || fail "the switch ended the unrelated openvpn.exe"
echo "windows journey: Smart Location switched to a server whose ping spoke German"

# Disconnect (the button again), then connect once more.
click "${CONNECT_BUTTON[@]}"
wait_for "Disconnected (isconnected gone)" 30 bash -c "! tr -d '\r' <'$work/settings.ini' | grep -qx 'isconnected=1'"
wait_for "our openvpn.exe to end on disconnect" 30 none_of_ours
other_running || fail "disconnecting ended the unrelated openvpn.exe"
for _ in 1 2 3; do
  click "${CONNECT_BUTTON[@]}"
  until_true 15 stored 'isconnected=1' && break
done
wait_for "Connected again after disconnecting" 1 stored 'isconnected=1'
echo "windows journey: disconnected and connected again; the unrelated openvpn.exe runs on"

# A second start for the same user and settings hands over to the running client (its
# named pipe) and ends with 0, before it would show a window of its own.
(start_client "$work/second.log") &
second_pid=$!
ended() { ! kill -0 "$1" 2>/dev/null; }
wait_for "a second start to end by itself" 60 ended "$second_pid"
wait "$second_pid" || fail "a second start ended with $? instead of 0"
kill -0 "$client_pid" 2>/dev/null || fail "the first client ended when a second one started"
[ "$(xdotool search --onlyvisible --name '^Tolvara$' | wc -l)" -eq 1 ] || fail "a second window opened"
stored 'isconnected=1' || fail "the tunnel was touched by a second start"
echo "windows journey: a second start handed over to the running client"

# Closing the window ends the client, not the tunnel: openvpn.exe runs on, and the next
# start finds it connected.
xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4
wait_for "the client to end when its window closed" 30 ended "$client_pid"
ours_running || fail "openvpn.exe ended with the client"
stored 'isconnected=1' || fail "the tunnel was forgotten when the client ended"
client_log=$work/client-again.log
(start_client "$client_log") &
client_pid=$!
wait_for "the connection screen on the next start" 90 on_screen ConnectionScreen
stored 'isconnected=1' || fail "the next start did not find the tunnel up"
[ "$(ours_count)" -eq 1 ] || fail "the next start ran a second openvpn.exe"
other_running || fail "the unrelated openvpn.exe did not survive"
echo "windows journey: the tunnel outlived the client, and the next start found it"

# The VPN password went over the management interface only.
if grep -rlaF 'demo-vpn-pass' "$work" "$WINEPREFIX"/*.reg "$WINEPREFIX/drive_c/users" 2>/dev/null; then
  fail "a file holds the VPN password"
fi
echo "windows journey: no file holds the VPN password"
echo "windows journey: passed"
