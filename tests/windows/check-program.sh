#!/usr/bin/env bash
# What Windows reads from tolvara.exe before it runs a line of it: a window program, not a
# console one (a console would be shared with OpenVPN, and closing it would end the
# tunnel), the manifest (the user's own rights, no elevation, per-monitor DPI, Windows 10/11), the version
# resource and the icon. Runs on the built program, no Wine needed.
set -euo pipefail
program=${1:?usage: check-program.sh TOLVARA_EXE}
version=${2:?usage: check-program.sh TOLVARA_EXE VERSION}
fail() { echo "windows program: FAILED: $*" >&2; exit 1; }
headers=$(x86_64-w64-mingw32-objdump -p "$program")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a window program (WIN32)"
manifest=$(x86_64-w64-mingw32-strings -n 8 "$program")
for entry in 'level="asInvoker"' '>PerMonitorV2<' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'; do
  grep -qF "$entry" <<<"$manifest" || fail "the manifest lacks $entry"
done
! grep -qE 'requireAdministrator|highestAvailable' <<<"$manifest" || fail "the manifest asks for elevation"
resources=$(x86_64-w64-mingw32-strings -e l -n 4 "$program")
for entry in FileVersion ProductVersion "$version"; do
  grep -qxF "$entry" <<<"$resources" || fail "the version resource lacks $entry"
done
# Every picture of our icon file, byte for byte among the resources.
icon=$(cd "$(dirname "$0")/../.." && pwd)/assets/windows/tolvara.ico
python3 - "$program" "$icon" <<'PY' || fail "the icon is not in the program"
import struct, sys
program, icon = (open(path, "rb").read() for path in sys.argv[1:3])
count = struct.unpack_from("<HHH", icon, 0)[2]
if count == 0:
    sys.exit(1)
for entry in range(count):
    size, offset = struct.unpack_from("<II", icon, 6 + 16 * entry + 8)
    if icon[offset:offset + size] not in program:
        sys.exit(1)
PY
echo "windows program: a window program with its manifest, version $version and icon"
