#!/usr/bin/env bash
# The installer under Wine, silently, as an administrator deploys it: the install folder in
# Program Files with the program, its DLLs and plugins, the settings and data\bin, a
# Start-menu entry, an Apps & features entry, and our instance of OpenVPN's interactive
# service, registered with its settings and running. An upgrade over a running client asks
# it to end through its one-instance pipe first (its settings stay) and replaces every file;
# the uninstaller, with a client running, takes away the service, its settings, the files
# and the entries, and nothing it did not install.
# SETUP_EXE is the test installer of build.sh (the OpenVPN stand-in and the service built
# from Debian's source in data\bin). Runs inside scripts/windows/test.sh (Wine prefix with
# a persistent wineserver, X display).
set -euo pipefail
setup=${1:?usage: run-installer.sh SETUP_EXE}
: "${WINEPREFIX:?needs a Wine prefix}"
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Tolvara"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvara.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvara'
service='OpenVPNServiceInteractive$Tolvara'
service_key='HKLM\SOFTWARE\OpenVPN$Tolvara'
work=$(mktemp -d /tmp/tolvara-installer.XXXXXX)
cleanup() {
  [ -z "${client_pid:-}" ] || kill "$client_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows installer: FAILED: $*" >&2
  [ -f "$work/client.log" ] && { echo "--- client log" >&2; tr -d '\r' <"$work/client.log" >&2; }
  exit 1
}
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
wait_for() { # wait_for WHAT SECONDS COMMAND...
  local what=$1 seconds=$2; shift 2
  for _ in $(seq $((seconds * 5))); do "$@" && return 0; sleep 0.2; done
  fail "$what"
}
listed() { timeout 60 wine reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r' | grep -q 'Uninstall.exe'; }
service_state() { timeout 60 wine sc query "$service" 2>/dev/null | tr -d '\r' | sed -n 's/.*STATE *: *[0-9]* *//p'; }
service_running() { [ "$(service_state)" = RUNNING ]; }
setting() { timeout 60 wine reg query "$service_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }

cp "$setup" "$work/setup.exe"
chmod +x "$work/setup.exe"

# The journey's service (another folder) goes first: the installer makes its own.
timeout 60 wine sc stop "$service" >/dev/null 2>&1 || true
wait_for "the earlier service to stop" 30 bash -c "! timeout 60 wine sc query '$service' 2>/dev/null | tr -d '\r' | grep -q 'RUNNING\|PENDING'"
timeout 60 wine sc delete "$service" >/dev/null 2>&1 || true

timeout 300 wine "$work/setup.exe" /S || fail "the installer did not finish"
for file in tolvara.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Svg.dll \
            libqt6keychain.dll platforms/qwindows.dll imageformats/qsvg.dll \
            tls/qschannelbackend.dll assets/.env data/bin/openvpn.exe data/bin/openvpnserv.exe \
            Uninstall.exe; do
  [ -f "$folder/$file" ] || fail "no $file in Program Files\\Tolvara"
done
[ -f "$link" ] || fail "no Start-menu entry"
listed || fail "not listed in Apps & features"
echo "windows installer: installed into Program Files, with its Start-menu entry and uninstaller"

wait_for "the service to run after installing" 30 service_running
# Wine's sc has no qc: the service's entry is read where Windows keeps it.
timeout 60 wine reg query "HKLM\\System\\CurrentControlSet\\Services\\$service" /v ImagePath 2>/dev/null |
  tr -d '\r' | grep -qF '"C:\Program Files\Tolvara\data\bin\openvpnserv.exe" -instance interactive $Tolvara' ||
  fail "the service does not run Program Files\\Tolvara\\data\\bin\\openvpnserv.exe as instance \$Tolvara"
[ "$(setting exe_path)" = 'C:\Program Files\Tolvara\data\bin\openvpn.exe' ] ||
  fail "exe_path is '$(setting exe_path)'"
# Wine names S-1-5-32-545 "Users", as an English Windows does.
[ "$(setting ovpn_admin_group)" = Users ] || fail "ovpn_admin_group is '$(setting ovpn_admin_group)'"
echo "windows installer: the tunnel service is registered with its settings and runs"

# A client of the user runs from Program Files (its own settings, a local account service
# address: nothing leaves the machine).
printf 'BASEURL=http://127.0.0.1:9\nBASEURL_API=http://127.0.0.1:9/api\n' >"$work/local.env"
start_client() {
  (cd "$folder" && TOLVARA_SECRET_STORE=memory TOLVARA_LOG_NAVIGATION=1 \
     exec wine tolvara.exe --env-file "$(windows_path "$work/local.env")" </dev/null \
     >"$work/client.log" 2>&1) &
  client_pid=$!
  wait_for "the client to show its first screen" 90 \
    bash -c "tr -d '\r' <'$work/client.log' 2>/dev/null | grep -q '^navigation: '"
}
client_ended() { ! kill -0 "$client_pid" 2>/dev/null; }

start_client
settings_file=$(find "$drive/users" -path '*Tolvara*' -name '*.ini' 2>/dev/null | head -1)
timeout 300 wine "$work/setup.exe" /S || fail "the upgrade did not finish"
wait_for "the running client to end for the upgrade" 60 client_ended
[ -f "$folder/tolvara.exe" ] && [ -f "$folder/data/bin/openvpnserv.exe" ] || fail "the upgrade left files out"
[ -z "$settings_file" ] || [ -f "$settings_file" ] || fail "the upgrade removed the user's settings"
wait_for "the service to run after the upgrade" 30 service_running
echo "windows installer: an upgrade over a running client ended it first; the service runs again"

# The uninstaller copies itself away and works from there: the command returns at once; its
# last step takes the Apps & features entry away.
uninstall() { # uninstall FOLDER: runs FOLDER\Uninstall.exe silently to its end
  timeout 300 wine "$1\\Uninstall.exe" /S || fail "the uninstaller in $1 did not start"
  wait_for "the uninstaller in $1 to finish" 120 bash -c "! timeout 60 wine reg query '$key' >/dev/null 2>&1"
  sleep 1
}
start_client
uninstall "C:\\Program Files\\Tolvara"
wait_for "the running client to end for the uninstaller" 60 client_ended
[ -z "$(service_state)" ] || fail "the service is still registered ($(service_state))"
! timeout 60 wine reg query "$service_key" >/dev/null 2>&1 || fail "the service's settings are still there"
[ ! -e "$folder" ] || fail "the install folder is still there: $(cd "$folder" && find . | head)"
[ ! -e "$link" ] || fail "the Start-menu entry is still there"
! listed || fail "still listed in Apps & features"
echo "windows installer: uninstalled with a client running: service, settings, files and entries gone"

# Installed into a folder that already holds someone's file, the uninstaller takes only
# what the installer put there.
shared=$drive/Shared
mkdir -p "$shared"
echo "not the installer's" >"$shared/notes.txt"
timeout 300 wine "$work/setup.exe" /S /D=C:\\Shared || fail "the installer did not finish in C:\\Shared"
[ -f "$shared/tolvara.exe" ] || fail "no tolvara.exe in C:\\Shared"
uninstall "C:\\Shared"
[ "$(cat "$shared/notes.txt" 2>/dev/null)" = "not the installer's" ] ||
  fail "the uninstaller removed a file it had not installed"
[ "$(ls -A "$shared")" = notes.txt ] || fail "left behind in C:\\Shared: $(ls -A "$shared" | tr '\n' ' ')"
echo "windows installer: a folder with other files keeps them"
