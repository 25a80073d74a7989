#!/usr/bin/env bash
# The real tolvara.exe under Wine, driven as a person would, with the real openvpn.exe
# (OpenVPN 2.6.14 for Windows) started by our instance of OpenVPN's interactive service,
# against the demo account service and a real OpenVPN server on Linux (tests/windows/
# vpn-server.sh: user name and password checked), all on 127.0.0.1. The test install's
# tolvara.exe is the tests' build (TOLVARA_TEST_SWITCHES), so that a start may leave the
# DNS guard out, which Wine cannot set up. With a stand-in for ping.exe beside the client
# (recorded English, German and French lines in the OEM code page), in order:
#  - with the DNS guard: OpenVPN gives up; the notice names the guard, the connection log
#    has OpenVPN's report of it, Disconnected;
#  - without it: a connect that comes up (CONNECTED,SUCCESS); Smart Location switches to
#    the server whose ping spoke German; the server stops (Reconnecting) and starts again
#    (Connected, the connected time going on); Disconnect ends OpenVPN in order; a wrong
#    password is refused by the server; a second start hands over to the running client;
#    the tunnel outlives the closed window and the next start takes it over.
# Someone else's openvpn.exe, started by the journey itself, survives all of it, and no
# file holds the VPN password. Screens are read from the client's navigation log; notices,
# the connection log and the tunnel's phase from the tests' log of the client
# (TOLVARA_TEST_LOG_TUNNEL); the connection from its stored settings. The sign-in token
# goes to Wine's Credential Manager; clicks and keys go through xdotool. Runs inside
# scripts/windows/test.sh (network namespace, Wine prefix, X display and service set up
# there).
# TOLVARA_SCREENSHOTS=DIR keeps a picture of the connected window as DIR/windows-connected.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: run-journey.sh WINDOWS_BUILD_DIR}" && pwd)
: "${DISPLAY:?needs an X display}"
: "${WINEPREFIX:?needs a Wine prefix}"

work=$(mktemp -d /tmp/tolvara-journey.XXXXXX)
install=$build/install-test/Tolvara
vpn=$work/vpn
vpn_port=11940
vpn_user=demo
vpn_password=demo-vpn-pass
cleanup() {
  [ -z "${client_pid:-}" ] || kill "$client_pid" 2>/dev/null || true
  [ -z "${other_pid:-}" ] || kill "$other_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -z "${service_pid:-}" ] || kill "$service_pid" 2>/dev/null || true
  [ -z "${vpn_pid:-}" ] || kill "$vpn_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$install/ping.exe"
  rm -rf "$work"
}
trap cleanup EXIT
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
say() { echo "windows journey: $*"; }
client_log=$work/client.log
fail() {
  echo "windows journey: FAILED: $*" >&2
  echo "--- client log" >&2; tr -d '\r' <"$client_log" >&2 || true
  echo "--- VPN server log (last lines)" >&2; tail -20 "$vpn/server.log" >&2 || true
  echo "--- the unrelated openvpn.exe's output (last lines)" >&2; tail -5 "$work/other.log" >&2 || true
  echo "--- openvpn.exe of this prefix: $(prefix_openvpns | tr '\n' ' ')(the journey's own: ${other_pid:-none})" >&2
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
  until_true "$seconds" "$@" || fail "$what"
}
log_text() { tr -d '\r' 2>/dev/null <"$client_log"; }
# A reader that stops at its first match would end the writer early (SIGPIPE), which
# pipefail counts as a failure: each grep below reads to the end.
on_screen() { log_text | grep -x "navigation: $1" >/dev/null; }
# said PATTERN [FROM]: the client's log has a line matching PATTERN (grep -E), after line FROM.
said() { log_text | tail -n +"$((${2:-0} + 1))" | grep -E -- "$1" >/dev/null; }
lines_now() { log_text | wc -l; }
phase_is() { [ "$(log_text | sed -n 's/^tunnel: \([A-Za-z]*\) .*/\1/p' | tail -1)" = "$1" ]; }
# The connected time the last "tunnel: PHASE time=N" line carried.
last_time() { log_text | sed -n 's/^tunnel: [A-Za-z]* time=\([0-9]*\)$/\1/p' | tail -1; }
stored() { tr -d '\r' 2>/dev/null <"$work/settings.ini" | grep -x "$1" >/dev/null; }
stored_match() { tr -d '\r' 2>/dev/null <"$work/settings.ini" | grep -Ex "$1" >/dev/null; }
not_connected() { ! stored 'isconnected=1'; }
# The openvpn.exe processes of this Wine prefix; ours are every one but the journey's own. A program the service starts does not carry
# the prefix in its environment, but its parents on the Linux side (openvpnserv.exe,
# services.exe) are of the prefix too, and one of them does.
of_prefix() { # of_prefix PID: PID or one of its parents runs in this journey's prefix
  local pid=$1
  while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -xF "WINEPREFIX=$WINEPREFIX" >/dev/null && return 0
    pid=$(awk '{ print $4 }' "/proc/$pid/stat" 2>/dev/null)
  done
  return 1
}
# Wine names a program it starts from the shell after its file (openvpn.exe), one that a
# Windows program starts after its first argument (openvpn); the Linux server is no Wine
# program.
prefix_openvpns() {
  local p
  for p in /proc/[0-9]*; do
    case "$(cat "$p/comm" 2>/dev/null)" in openvpn.exe | openvpn) ;; *) continue ;; esac
    case "$(readlink "$p/exe" 2>/dev/null)" in */wine*) ;; *) continue ;; esac
    of_prefix "${p#/proc/}" && echo "${p#/proc/}"
  done
}
ours_count() { prefix_openvpns | grep -vx "${other_pid:-none}" | wc -l; }
ours_running() { [ "$(ours_count)" -gt 0 ]; }
one_of_ours() { [ "$(ours_count)" -eq 1 ]; }
none_of_ours() { [ "$(ours_count)" -eq 0 ]; }
other_running() { kill -0 "$other_pid" 2>/dev/null && prefix_openvpns | grep -x "$other_pid" >/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }

[ -f "$install/data/bin/openvpnserv.exe" ] || fail "no test install in $install (scripts/windows/build.sh)"
# ping.exe beside the client: Windows looks in the program's folder first.
cp "$build/tests/standins/ping.exe" "$install/ping.exe"

# The VPN server, and the demo account service that hands out its configuration (dev null:
# Wine has no network adapter) with the user name and password it checks.
mkdir -p "$vpn"
echo "$vpn_password" >"$vpn/password"
start_vpn_server() {
  "$here/vpn-server.sh" "$vpn" "$vpn_port" "$vpn_user" >>"$vpn/server.out" 2>&1 &
  vpn_pid=$!
  wait_for "the VPN server to start" 30 grep -qs 'Initialization Sequence Completed' "$vpn/server.log"
}
stop_vpn_server() {
  kill "$vpn_pid"
  wait "$vpn_pid" 2>/dev/null || true
  vpn_pid=
  mv "$vpn/server.log" "$vpn/server-$(date +%s%N).log"
}
start_vpn_server
python3 "$root/tools/demo/demo_service.py" --vpn-port "$vpn_port" --ca "$vpn/ca.crt" \
  --vpn-user "$vpn_user" --vpn-password "$vpn_password" --env-out "$work/demo.env" >"$work/service.log" 2>&1 &
service_pid=$!
wait_for "the demo account service started" 10 test -s "$work/demo.env"

# Someone else's OpenVPN on the same machine, started by the journey itself (a real
# openvpn.exe that waits for a peer that never answers): nothing the client does may end it.
(cd "$install/data/bin" && exec wine openvpn.exe --dev null --remote 127.0.0.1 1 udp --nobind --verb 3 \
  </dev/null >"$work/other.log" 2>&1) &
other_pid=$!
wait_for "the unrelated openvpn.exe to run" 60 other_running

mkdir -p "$work/temp"
start_client() { # start_client LOG [NAME=VALUE...]: tolvara.exe from the install folder
  local log=$1; shift
  cd "$install"
  env TOLVARA_SETTINGS_FILE="$(windows_path "$work/settings.ini")" \
    TOLVARA_FLAG_SCHEME=http: TOLVARA_LOG_NAVIGATION=1 TOLVARA_TEST_LOG_TUNNEL=1 \
    TOLVARA_TIMINGS=splash=500 TOLVARA_TEMP_DIR="$(windows_path "$work/temp")" WINEDEBUG=-all "$@" \
    wine tolvara.exe --env-file "$(windows_path "$work/demo.env")" </dev/null >"$log" 2>&1
}
find_window() {
  window=$(xdotool search --sync --onlyvisible --name '^Tolvara$' | head -1)
  [ -n "$window" ] || fail "no window named Tolvara"
  sleep 1
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
. "$here/journey-layout.sh"
# TOLVARA_JOURNEY_SNAPSHOTS=DIR keeps a picture of every screen reached (for measuring).
snap() {
  [ -n "${TOLVARA_JOURNEY_SNAPSHOTS:-}" ] || return 0
  sleep 1
  mkdir -p "$TOLVARA_JOURNEY_SNAPSHOTS" && import -window "$window" "$TOLVARA_JOURNEY_SNAPSHOTS/$1.png"
}
# The first service opens its connection screen. The screen names itself before its rows
# or its service have arrived, so a press that found nothing yet under the pointer is made
# again.
open_first_service() {
  for _ in 1 2 3 4 5 6; do
    click "${FIRST_SERVICE[@]}"
    until_true 5 on_screen ConnectionScreen && break
  done
  wait_for "the connection screen" 1 on_screen ConnectionScreen
  sleep 2
}
# The button connects; it is pressed again only while nothing came of the press before (a
# press once connecting would disconnect). Returns once the tunnel left Disconnected.
press_connect() {
  local from
  for _ in 1 2 3; do
    from=$(lines_now)
    click "${CONNECT_BUTTON[@]}"
    until_true 15 said '^tunnel: (Connecting|Connected)' "$from" && return 0
  done
  fail "a press of Connect started nothing"
}
close_window() {
  xdotool windowfocus --sync "$window" key --clearmodifiers alt+F4
  wait_for "the client to end when its window closed" 60 ended "$client_pid"
}

# --- with the DNS guard: OpenVPN gives up, as on a Windows whose filtering engine is off --
(start_client "$client_log") &
client_pid=$!
wait_for "the sign-in screen" 90 on_screen LoginScreen
find_window
snap signin
click "${EMAIL_FIELD[@]}"
xdotool type --delay 20 'demo@tolvara.test'
click "${PASSWORD_FIELD[@]}"
xdotool type --delay 20 'demo1234'
xdotool key Return
wait_for "My Services after signing in" 30 on_screen ServicesScreen
snap services
say "signed in, My Services shown"
open_first_service
snap connection
press_connect
wait_for "the DNS guard notice" 60 said '^notice: The DNS guard could not be turned on'
wait_for "Disconnected after the DNS guard failed" 30 phase_is Disconnected
said '^connection log: .*Blocking DNS failed' || fail "the connection log lacks OpenVPN's report of the DNS guard"
not_connected || fail "isconnected stored after the DNS guard failed"
wait_for "the openvpn.exe that gave up to end" 30 none_of_ours
version=$(log_text | sed -n 's/^connection log: .*\(OpenVPN 2\.[0-9.]* x86_64-w64-mingw32.*\)/\1/p' | head -1)
[ -n "$version" ] || fail "no version line of OpenVPN in the connection log"
say "OpenVPN started by the service: $version"
case "$version" in "OpenVPN 2.6.14 "*) ;; *) fail "not the tests' OpenVPN 2.6.14" ;; esac
log_text | grep -E '^connection log: .*(Blocking DNS|Tunnel service:)' | sed 's/^/windows journey:   /'
say "with the DNS guard: the notice names it, its report is in the connection log, Disconnected"
close_window
other_running || fail "the unrelated openvpn.exe ended with the client"

# --- without the DNS guard ----------------------------------------------------------------
without_guard=(TOLVARA_TEST_NO_DNS_GUARD=1)
client_log=$work/client-2.log
(start_client "$client_log" "${without_guard[@]}") &
client_pid=$!
until_true 90 bash -c "tr -d '\r' <'$client_log' 2>/dev/null | grep -Ex 'navigation: (ServicesScreen|ConnectionScreen)' >/dev/null" ||
  fail "no screen of the signed-in account on the next start"
find_window
sleep 1
on_screen ConnectionScreen || open_first_service
press_connect
wait_for "Connected (CONNECTED,SUCCESS)" 60 phase_is Connected
wait_for "isconnected=1 stored" 10 stored 'isconnected=1'
[ "$(ours_count)" -eq 1 ] || fail "$(ours_count) openvpn.exe of ours run instead of one"
said '^connection log: .*Initialization Sequence Completed' || fail "OpenVPN's log lacks its success line"
say "connected through the tunnel service with the real openvpn.exe"
sleep 1
if [ -n "${TOLVARA_SCREENSHOTS:-}" ]; then
  mkdir -p "$TOLVARA_SCREENSHOTS"
  import -window "$window" "$TOLVARA_SCREENSHOTS/windows-connected.png"
fi

# Smart Location is the fastest server of the sweep: only the German stand-in lines answer
# below a millisecond (New York 1 and Sydney 2 of the demo, ids 301 and 502), so the switch
# lands there only when the German output was read. The switch ends the tunnel (over the
# management interface), waits and connects again.
from=$(lines_now)
click "${SMART_LOCATION[@]}"
wait_for "the switch to the German-answering server" 30 stored_match 'serverid=(301|502)'
wait_for "Connected again after the switch" 60 said '^tunnel: Connected' "$from"
wait_for "isconnected=1 after the switch" 10 stored 'isconnected=1'
wait_for "one openvpn.exe of ours after the switch" 30 one_of_ours
other_running || fail "the switch ended the unrelated openvpn.exe"
say "Smart Location switched to a server whose ping spoke German"

# The server goes away (it tells its clients) and comes back: Reconnecting, then Connected
# with the connected time going on from where it was.
sleep 2
from=$(lines_now)
stop_vpn_server
wait_for "Reconnecting when the server stopped" 30 said '^tunnel: Reconnecting' "$from"
before=$(last_time)
sleep 2
start_vpn_server
wait_for "Connected again when the server came back" 60 said '^tunnel: Connected' "$from"
after=$(last_time)
[ "$before" -gt 0 ] && [ "$after" -ge "$before" ] ||
  fail "the connected time did not go on over the reconnect ($before s, then $after s)"
stored 'isconnected=1' || fail "isconnected not stored after the reconnect"
one_of_ours || fail "$(ours_count) openvpn.exe of ours after the reconnect"
say "the server stopped and started again: Reconnecting at ${before} s, Connected again at ${after} s"

# Disconnect: OpenVPN is asked to end over its management interface (else by the exit
# event the service gave it) and does.
from=$(lines_now)
click "${CONNECT_BUTTON[@]}"
wait_for "Disconnected" 30 phase_is Disconnected
wait_for "our openvpn.exe to end on disconnect" 30 none_of_ours
not_connected || fail "isconnected stored after disconnecting"
said '^connection log: .*(SIGTERM|exit event)' "$from" ||
  fail "OpenVPN did not end by the management SIGTERM nor by its exit event"
other_running || fail "disconnecting ended the unrelated openvpn.exe"
log_text | tail -n +"$((from + 1))" | grep -E '^connection log: .*(SIGTERM|exit event)' | head -2 |
  sed 's/^/windows journey:   /'
say "disconnected in order; the unrelated openvpn.exe runs on"

# A wrong password: the server refuses it, and the client says so and stops.
echo "not-$vpn_password" >"$vpn/password"
from=$(lines_now)
press_connect
wait_for "the refusal's notice" 60 said '^notice: Failed to connect to VPN' "$from"
wait_for "Disconnected after the refusal" 30 phase_is Disconnected
said '^connection log: .*(AUTH_FAILED|auth-failure|Verification Failed)' "$from" ||
  fail "OpenVPN's log does not show the server refusing the password"
wait_for "the refused openvpn.exe to end" 30 none_of_ours
grep -q "TLS Auth Error: Auth Username/Password verification failed" "$vpn/server.log" ||
  fail "the server did not check the password"
echo "$vpn_password" >"$vpn/password"
say "a wrong password: refused by the server, Disconnected"

press_connect
wait_for "Connected again after the refusal" 60 phase_is Connected
wait_for "isconnected=1 after the refusal" 10 stored 'isconnected=1'
say "the right password again: Connected"

# A second start for the same user and settings hands over to the running client (its
# named pipe) and ends with 0, before it would show a window of its own.
(start_client "$work/second.log" "${without_guard[@]}") &
second_pid=$!
wait_for "a second start to end by itself" 60 ended "$second_pid"
wait "$second_pid" || fail "a second start ended with $? instead of 0"
kill -0 "$client_pid" 2>/dev/null || fail "the first client ended when a second one started"
[ "$(xdotool search --onlyvisible --name '^Tolvara$' | wc -l)" -eq 1 ] || fail "a second window opened"
stored 'isconnected=1' || fail "the tunnel was touched by a second start"
say "a second start handed over to the running client"

# Closing the window ends the client, not the tunnel: openvpn.exe runs on, and the next
# start takes it over, the connected time going on.
sleep 2
close_window
ours_running || fail "openvpn.exe ended with the client"
stored 'isconnected=1' || fail "the tunnel was forgotten when the client ended"
saved=$(sed -n 's/^duration=\([0-9]*\).*/\1/p' "$work/settings.ini" | tr -d '\r' | tail -1)
client_log=$work/client-3.log
(start_client "$client_log" "${without_guard[@]}") &
client_pid=$!
wait_for "the connection screen on the next start" 90 on_screen ConnectionScreen
wait_for "the tunnel taken over (Connected)" 60 phase_is Connected
stored 'isconnected=1' || fail "the next start did not find the tunnel up"
[ "$(ours_count)" -eq 1 ] || fail "the next start ran a second openvpn.exe"
other_running || fail "the unrelated openvpn.exe did not survive"
resumed=$(last_time)
[ -z "$saved" ] || [ "$resumed" -ge "$saved" ] || fail "the taken-over tunnel's time began again ($saved s, then $resumed s)"
say "the tunnel outlived the client, and the next start took it over (at ${resumed} s)"

# The VPN password went over the management interface only (the test server's own copy
# aside).
if grep -rlaF --exclude-dir=vpn "$vpn_password" "$work" "$WINEPREFIX"/*.reg "$WINEPREFIX/drive_c/users" 2>/dev/null; then
  fail "a file holds the VPN password"
fi
say "no file holds the VPN password"
say "passed"
