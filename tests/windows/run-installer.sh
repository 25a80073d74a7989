#!/usr/bin/env bash
# The installer under Wine, silently, as an administrator deploys it: the install folder in
# Program Files with the program, its DLLs and plugins, the settings, data\bin and the
# adapter driver packages, under the folder's own ACL; a Start-menu entry, an Apps &
# features entry; the group "Tolvara VPN Users" made, with the person who ran the setup in
# it, and named as the service's ovpn_admin_group; our instance of OpenVPN's interactive
# service, registered with its settings and running; the adapter steps (the driver staged,
# tapctl.exe asked for the adapter "Tolvara"), which fail under Wine (it has no device
# installation) while the install completes and says so. A folder that holds someone
# else's files is refused and left as it was. An upgrade over a running client asks it to
# end through its one-instance pipe first (its settings stay), keeps the service and its
# settings and replaces every file; an upgrade while another account's client holds the
# files changes nothing and exits non-zero; the uninstaller, with a client running, takes
# away the service, its settings, the driver package it staged, the files and the entries,
# and nothing it did not install.
# SETUP_EXE is the test installer of build.sh (the real openvpn.exe, the service and
# tapctl.exe built from Debian's source in data\bin, the stand-in driver packages of
# tests/windows/standin-driver in data\drivers). Runs inside scripts/windows/test.sh (Wine
# prefix with a persistent wineserver, X display).
set -euo pipefail
setup=${1:?usage: run-installer.sh SETUP_EXE}
: "${WINEPREFIX:?needs a Wine prefix}"
here=$(cd "$(dirname "$0")/../.." && pwd)
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Tolvara"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvara.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvara'
service='OpenVPNServiceInteractive$Tolvara'
service_key='HKLM\SOFTWARE\OpenVPN$Tolvara'
service_entry="HKLM\\System\\CurrentControlSet\\Services\\$service"
group='Tolvara VPN Users'
work=$(mktemp -d /tmp/tolvara-installer.XXXXXX)
cleanup() {
  [ -z "${client_pid:-}" ] || kill "$client_pid" 2>/dev/null || true
  [ -z "${holder_pid:-}" ] || kill "$holder_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows installer: FAILED: $*" >&2
  [ -f "$work/client.log" ] && { echo "--- client log" >&2; tr -d '\r' <"$work/client.log" >&2; }
  [ -f "$folder/install.log" ] && { echo "--- install.log" >&2; tr -d '\r' <"$folder/install.log" >&2; }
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
value() { # value KEY NAME: a REG_SZ or REG_DWORD value
  timeout 60 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
setting() { value "$service_key" "$1"; }
install_log() { tr -d '\r' <"$folder/install.log"; }
logged() { install_log | grep -qF -- "$1"; }
setup_run() { # setup_run ARGS...: the installer's exit code
  local code=0
  timeout 300 wine "$work/setup.exe" "$@" || code=$?
  echo "$code"
}

cp "$setup" "$work/setup.exe"
chmod +x "$work/setup.exe"
# Small helpers of the test's own, for Windows.
cc() { x86_64-w64-mingw32-gcc -municode -Wall -Wextra -Werror -O1 -o "$work/$1.exe" "$2" -ladvapi32; }
cc acl-reader "$here/tests/windows/acl-reader.c"
cc file-holder "$here/tests/windows/file-holder.c"
# A tolvara.exe someone else left in a folder: it leaves a mark if anything runs it.
cat >"$work/planted.c" <<'EOF'
#include <windows.h>
int wmain(void) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(NULL, path, MAX_PATH);
    while (n > 0 && path[n - 1] != L'\\') --n;
    lstrcpyW(path + n, L"it-ran.txt");
    CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    return 0;
}
EOF
cc planted "$work/planted.c"

# The journey's service (another folder) goes first: the installer makes its own.
timeout 60 wine sc stop "$service" >/dev/null 2>&1 || true
wait_for "the earlier service to stop" 30 bash -c "! timeout 60 wine sc query '$service' 2>/dev/null | tr -d '\r' | grep -q 'RUNNING\|PENDING'"
timeout 60 wine sc delete "$service" >/dev/null 2>&1 || true

# A folder that exists with someone else's files, a tolvara.exe among them, is refused: the
# setup ends with its own exit code, runs nothing of the folder and changes nothing.
elsewhere=$drive/Elsewhere
mkdir -p "$elsewhere"
echo "not the installer's" >"$elsewhere/notes.txt"
cp "$work/planted.exe" "$elsewhere/tolvara.exe"
code=$(setup_run /S /D=C:\\Elsewhere)
[ "$code" = 3 ] || fail "a folder with someone else's files gave exit code $code, not 3"
[ ! -e "$elsewhere/it-ran.txt" ] || fail "the installer ran the tolvara.exe it found in C:\\Elsewhere"
[ "$(ls -A "$elsewhere" | tr '\n' ' ')" = "notes.txt tolvara.exe " ] ||
  fail "C:\\Elsewhere was changed: $(ls -A "$elsewhere" | tr '\n' ' ')"
! listed || fail "a refused setup is listed in Apps & features"
[ -z "$(service_state)" ] || fail "a refused setup registered the service"
refusal_log=$(find "$drive/users" -name TolvaraSetup.log 2>/dev/null | head -1)
[ -n "$refusal_log" ] && tr -d '\r' <"$refusal_log" |
  grep -qF "refused (exit code 3): C:\\Elsewhere already holds files that are not Tolvara's" ||
  fail "the refusal is not in the setup's log"
rm -rf "$elsewhere"
echo "windows installer: a folder with someone else's files is refused (exit code 3), untouched"

code=$(setup_run /S)
[ "$code" = 0 ] || fail "the installer ended with exit code $code"
for file in tolvara.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Svg.dll \
            libqt6keychain.dll platforms/qwindows.dll imageformats/qsvg.dll \
            tls/qschannelbackend.dll assets/.env data/bin/openvpn.exe data/bin/openvpnserv.exe \
            data/bin/tapctl.exe data/drivers/ovpn-dco/ovpn-dco.inf \
            data/drivers/tap-windows6/OemVista.inf Uninstall.exe install.log; do
  [ -f "$folder/$file" ] || fail "no $file in Program Files\\Tolvara"
done
[ -f "$link" ] || fail "no Start-menu entry"
listed || fail "not listed in Apps & features"
logged "done" || fail "the install did not reach its end"
echo "windows installer: installed into Program Files, with its Start-menu entry and uninstaller"

# The install folder's ACL. Wine keeps no ACL on files (it maps them to Unix modes), so
# the descriptor the installer applied, as its log names it, is read back with the
# Windows security API; on a Windows, `acl-reader path` reads the folder's own.
acl_line=$(install_log | grep -F 'folder: SetNamedSecurityInfoW C:\Program Files\Tolvara ') ||
  fail "the install folder's ACL was not set"
[[ $acl_line == *", error 0" ]] || fail "setting the install folder's ACL failed: $acl_line"
sddl=${acl_line#*Tolvara }
sddl=${sddl%, error 0}
acl=$(timeout 60 wine "$work/acl-reader.exe" sddl "$sddl" | tr -d '\r') || fail "the ACL $sddl does not read"
expected_acl="owner S-1-5-32-544
protected
allow S-1-5-18 0x1f01ff object container
allow S-1-5-32-544 0x1f01ff object container
allow S-1-5-32-545 0x1200a9 object container"
[ "$acl" = "$expected_acl" ] ||
  fail "the install folder's ACL is not SYSTEM and Administrators full control, Users read and execute, inherited by all, none from the parent: $acl"
echo "windows installer: the install folder's ACL: owner Administrators; SYSTEM, Administrators full; Users read and execute; nothing inherited"

# The group: made, named as ovpn_admin_group, and the session's user in it (Wine's user
# database keeps no groups: its answers are what the log shows).
[ "$(setting ovpn_admin_group)" = "$group" ] || fail "ovpn_admin_group is '$(setting ovpn_admin_group)'"
logged "group: NetLocalGroupAdd \"$group\", result 0" || fail "the group was not made"
session_user=$(timeout 60 wine cmd /c 'echo %USERDOMAIN%\%USERNAME%' 2>/dev/null | tr -d '\r')
logged "group: NetLocalGroupAddMembers \"$group\" $session_user, result 0" ||
  fail "$session_user, who ran the setup, was not added to the group"
[ "$(value "$key" GroupCreated)" = 0x1 ] || fail "the group is not recorded as the setup's own"
echo "windows installer: group '$group' made with $session_user in it; it is the service's ovpn_admin_group"

# The adapter: the ovpn-dco package staged, tapctl.exe asked for the adapter, then the
# tap-windows6 fallback; under Wine tapctl.exe fails, and the install still completes and
# says what failed.
tapctl='"C:\Program Files\Tolvara\data\bin\tapctl.exe"'
logged 'driver: SetupCopyOEMInfW C:\Program Files\Tolvara\data\drivers\ovpn-dco\ovpn-dco.inf, result 1' ||
  fail "the ovpn-dco driver package was not staged"
logged "run: $tapctl create --hwid ovpn-dco --name Tolvara" || fail "tapctl.exe was not asked for an ovpn-dco adapter"
logged 'driver: SetupCopyOEMInfW C:\Program Files\Tolvara\data\drivers\tap-windows6\OemVista.inf, result 1' ||
  fail "the tap-windows6 driver package was not staged after the ovpn-dco adapter failed"
logged "run: $tapctl create --hwid root\\tap0901 --name Tolvara" || fail "tapctl.exe was not asked for a TAP adapter"
logged "  exit code 1: " && logged "Creating TUN/TAP adapter failed" || fail "tapctl.exe's failure is not in the log"
logged 'adapter: not set up: tapctl.exe create --hwid root\tap0901 --name Tolvara ended with exit code 1' ||
  fail "the failed adapter is not said clearly"
staged=$(value "$key" DriverInfDco)
staged_file=$drive/$(echo "${staged#C:\\}" | tr '\\' /)
[ -n "$staged" ] && [ -f "$staged_file" ] || fail "the staged driver package '$staged' is not in the store"
echo "windows installer: driver packages staged, tapctl.exe create --hwid ovpn-dco/root\\tap0901 --name Tolvara issued; its failure under Wine is said and the install completes"

wait_for "the service to run after installing" 30 service_running
# Wine's sc has no qc: the service's entry is read where Windows keeps it.
timeout 60 wine reg query "$service_entry" /v ImagePath 2>/dev/null |
  tr -d '\r' | grep -qF '"C:\Program Files\Tolvara\data\bin\openvpnserv.exe" -instance interactive $Tolvara' ||
  fail "the service does not run Program Files\\Tolvara\\data\\bin\\openvpnserv.exe as instance \$Tolvara"
[ "$(setting exe_path)" = 'C:\Program Files\Tolvara\data\bin\openvpn.exe' ] ||
  fail "exe_path is '$(setting exe_path)'"
logged "service: CreateServiceW $service" || fail "the service was not made"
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

# An upgrade keeps the service registered (a value only its entry holds survives) and an
# administrator's setting of it (log_append), and reconfigures it.
timeout 60 wine reg add "$service_entry" /v TolvaraTestMark /d kept /f >/dev/null 2>&1
timeout 60 wine reg add "$service_key" /v log_append /d 1 /f >/dev/null 2>&1
# The adapter a Windows with the driver would have made (Wine cannot): the upgrade looks for
# it and, since it is not there, makes it again.
adapter_id='{5A1D0C2E-7B3F-4E8A-9C61-2D4F8B0E7A13}'
record_adapter() {
  timeout 60 wine reg add "$key" /v AdapterId /d "$adapter_id" /f >/dev/null 2>&1
  timeout 60 wine reg add "$key" /v AdapterHwid /d ovpn-dco /f >/dev/null 2>&1
}
record_adapter
start_client
settings_file=$(find "$drive/users" -path '*Tolvara*' -name '*.ini' 2>/dev/null | head -1)
code=$(setup_run /S)
[ "$code" = 0 ] || fail "the upgrade ended with exit code $code"
wait_for "the running client to end for the upgrade" 60 client_ended
[ -f "$folder/tolvara.exe" ] && [ -f "$folder/data/bin/openvpnserv.exe" ] || fail "the upgrade left files out"
[ -z "$settings_file" ] || [ -f "$settings_file" ] || fail "the upgrade removed the user's settings"
wait_for "the service to run after the upgrade" 30 service_running
[ "$(value "$service_entry" TolvaraTestMark)" = kept ] || fail "the upgrade made the service anew instead of keeping it"
logged "service: ChangeServiceConfigW $service \"C:\\Program Files\\Tolvara\\data\\bin\\openvpnserv.exe\" -instance interactive \$Tolvara, result 1" ||
  fail "the upgrade did not reconfigure the service"
logged "service: ControlService stop, result 1" || fail "the upgrade did not stop the service first"
! logged "service: CreateServiceW" || fail "the upgrade made the service again"
[ "$(setting log_append)" = 1 ] || fail "the upgrade changed the service's log_append to '$(setting log_append)'"
logged "run: $tapctl list --hwid ovpn-dco" && logged "run: $tapctl create --hwid ovpn-dco --name Tolvara" ||
  fail "the upgrade did not look for its adapter and make it again when it was gone"
[ "$(setting ovpn_admin_group)" = "$group" ] || fail "after the upgrade ovpn_admin_group is '$(setting ovpn_admin_group)'"
echo "windows installer: an upgrade over a running client ended it first, kept the service and its settings; it runs again"

# Another account's client holds the files (its --quit is not ours to send): the upgrade
# changes nothing, says why and ends non-zero; the service was not even stopped.
before=$(stat -c %Y "$folder/tolvara.exe")
(exec wine "$work/file-holder.exe" 'C:\Program Files\Tolvara\tolvara.exe' "$(windows_path "$work/held")" \
   </dev/null >/dev/null 2>&1) &
holder_pid=$!
wait_for "the files to be held" 60 test -e "$work/held"
sleep 1.1
code=$(setup_run /S)
[ "$code" = 4 ] || fail "an upgrade with the files in use ended with exit code $code, not 4"
[ "$(stat -c %Y "$folder/tolvara.exe")" = "$before" ] || fail "an upgrade with the files in use replaced tolvara.exe"
service_running || fail "an upgrade with the files in use left the service $(service_state)"
! tr -d '\r' <"$refusal_log" | grep -q 'service: ControlService stop' || fail "an upgrade with the files in use stopped the service"
tr -d '\r' <"$refusal_log" | grep -qF 'refused (exit code 4): Tolvara is running for another user of this computer' ||
  fail "the refused upgrade does not say why"
# So does the uninstaller (it works from a copy of itself: its end shows in its log).
timeout 300 wine "C:\\Program Files\\Tolvara\\Uninstall.exe" /S || fail "the uninstaller did not start"
wait_for "the uninstaller to refuse while the files are in use" 120 bash -c "find '$drive/users' \
  -name TolvaraUninstall.log -exec cat {} + 2>/dev/null | tr -d '\r' | grep -qF 'refused (exit code 4): \
Tolvara is running for another user of this computer; nothing was removed'"
listed && [ -f "$folder/tolvara.exe" ] && service_running || fail "the refused uninstall removed something"
kill "$holder_pid" 2>/dev/null || true
wait "$holder_pid" 2>/dev/null || true
holder_pid=
echo "windows installer: an upgrade or uninstall while another account's client holds the files changes nothing (exit code 4)"

# The uninstaller copies itself away and works from there: the command returns at once; its
# last step takes the Apps & features entry away.
uninstall() { # uninstall FOLDER: runs FOLDER\Uninstall.exe silently to its end
  timeout 300 wine "$1\\Uninstall.exe" /S || fail "the uninstaller in $1 did not start"
  wait_for "the uninstaller in $1 to finish" 120 bash -c "! timeout 60 wine reg query '$key' >/dev/null 2>&1"
  sleep 1
}
record_adapter
start_client
uninstall "C:\\Program Files\\Tolvara"
wait_for "the running client to end for the uninstaller" 60 client_ended
[ -z "$(service_state)" ] || fail "the service is still registered ($(service_state))"
! timeout 60 wine reg query "$service_key" >/dev/null 2>&1 || fail "the service's settings are still there"
[ ! -e "$folder" ] || fail "the install folder is still there: $(cd "$folder" && find . | head)"
[ ! -e "$link" ] || fail "the Start-menu entry is still there"
! listed || fail "still listed in Apps & features"
# Without SUOI_FORCEDELETE Windows keeps a package some device still uses; Wine then keeps
# every package, so the log shows the call for the one this setup staged.
uninstall_log=$(find "$drive/users" -name TolvaraUninstall.log 2>/dev/null | head -1)
[ -n "$uninstall_log" ] && tr -d '\r' <"$uninstall_log" |
  grep -qF "driver: SetupUninstallOEMInfW ${staged##*\\}, result 1" ||
  fail "the driver package the setup staged ($staged) was not taken out of the store"
tr -d '\r' <"$uninstall_log" | grep -qF "run: $tapctl delete $adapter_id" || fail "the uninstaller did not delete its adapter"
echo "windows installer: uninstalled with a client running: service, settings, files and entries gone; its adapter deleted, the staged driver package taken out of the store"

# Installed into a new folder outside Program Files, which then gets someone's file: the
# uninstaller takes only what the installer put there.
shared=$drive/Shared
code=$(setup_run /S /D=C:\\Shared)
[ "$code" = 0 ] || fail "the installer ended with exit code $code in C:\\Shared"
[ -f "$shared/tolvara.exe" ] || fail "no tolvara.exe in C:\\Shared"
tr -d '\r' <"$shared/install.log" | grep -qF 'folder: SetNamedSecurityInfoW C:\Shared O:BAD:PAI(' ||
  fail "C:\\Shared did not get the install folder's ACL"
echo "not the installer's" >"$shared/notes.txt"
uninstall "C:\\Shared"
[ "$(cat "$shared/notes.txt" 2>/dev/null)" = "not the installer's" ] ||
  fail "the uninstaller removed a file it had not installed"
[ "$(ls -A "$shared")" = notes.txt ] || fail "left behind in C:\\Shared: $(ls -A "$shared" | tr '\n' ' ')"
echo "windows installer: a folder outside Program Files gets the same ACL; a file added later stays at uninstall"
