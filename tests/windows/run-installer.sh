#!/usr/bin/env bash
# The installer under Wine, silently, as an administrator deploys it: the install folder in
# Program Files with the program, its DLLs and plugins, the settings and data\bin, a
# Start-menu entry and an Apps & features entry; then the uninstaller takes all three away,
# and nothing it did not install.
# Runs inside scripts/windows/test.sh (Wine prefix and X display set up there).
set -euo pipefail
setup=${1:?usage: run-installer.sh SETUP_EXE}
: "${WINEPREFIX:?needs a Wine prefix}"
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Tolvara"
link="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvara.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvara'
work=$(mktemp -d /tmp/tolvara-installer.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "windows installer: FAILED: $*" >&2; exit 1; }
listed() { timeout 60 wine reg query "$key" /v UninstallString 2>/dev/null | tr -d '\r' | grep -q 'Uninstall.exe'; }

cp "$setup" "$work/setup.exe"
chmod +x "$work/setup.exe"
timeout 300 wine "$work/setup.exe" /S || fail "the installer did not finish"
for file in tolvara.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Svg.dll \
            libqt6keychain.dll platforms/qwindows.dll imageformats/qsvg.dll \
            tls/qschannelbackend.dll assets/.env Uninstall.exe; do
  [ -f "$folder/$file" ] || fail "no $file in Program Files\\Tolvara"
done
[ -d "$folder/data/bin" ] || fail "no data\\bin folder"
[ -f "$link" ] || fail "no Start-menu entry"
listed || fail "not listed in Apps & features"
echo "windows installer: installed into Program Files, with its Start-menu entry and uninstaller"

# The uninstaller copies itself away and works from there: the command returns at once, so
# wait until no Windows program of this prefix runs any more.
uninstall() { # uninstall FOLDER: runs FOLDER\Uninstall.exe silently to its end
  timeout 300 wine "$1\\Uninstall.exe" /S || fail "the uninstaller in $1 did not start"
  timeout 300 wineserver -w || fail "the uninstaller in $1 did not finish"
}
uninstall "C:\\Program Files\\Tolvara"
[ ! -e "$folder" ] || fail "the install folder is still there"
[ ! -e "$link" ] || fail "the Start-menu entry is still there"
! listed || fail "still listed in Apps & features"
echo "windows installer: uninstalled, nothing left behind"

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
