#!/usr/bin/env bash
# Cross-builds the client for 64-bit Windows in Release with the toolchain of toolchain.sh,
# lays out the install folder as Windows gets it, and makes the installer with NSIS:
#   build-windows/                          the build (TOLVARA_WIN_BUILD_DIR picks another)
#   build-windows/install/Tolvara/          tolvara.exe, Qt and MinGW DLLs, plugins,
#                                           assets\.env, data\bin\
#   dist/TolvaraSetup-<version>.exe         the installer
# OpenVPN's Windows files (openvpn.exe and its DLLs) are taken from $TOLVARA_OPENVPN_WIN_DIR;
# without it the installer is made without them and says so.
# TOLVARA_WIN_TESTS=OFF leaves the suites out (they are built by default, to run under Wine).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
toolchain=${TOLVARA_WIN_TOOLCHAIN:-/var/cache/tolvara/win-toolchain}
build=${TOLVARA_WIN_BUILD_DIR:-$here/build-windows}
qt=$toolchain/qt
if [ ! -f "$toolchain/STAMP" ]; then
  echo "no Windows toolchain in $toolchain: make it with scripts/windows/toolchain.sh" >&2
  exit 1
fi
"$here/scripts/windows/install-deps.sh"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_PREFIX_PATH="$qt" \
  -DTOLVARA_BUILD_TESTS="${TOLVARA_WIN_TESTS:-ON}" \
  -DTOLVARA_WINDOWS_TEST_RUNNER="$here/scripts/windows/wine-run.sh" >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j"$(nproc)"

version=$(sed -n 's/^project(Tolvara VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
install=$build/install/Tolvara
rm -rf "$build/install"
mkdir -p "$install/assets" "$install/data/bin"
cp "$build/tolvara.exe" "$install/"
cp "$here/assets/.env" "$install/assets/.env"

# Plugins the client loads: the Windows platform, the SVG picture reader and icon engine,
# the Schannel TLS back end, and the native style.
copy_plugin() { mkdir -p "$install/$1" && cp "$qt/plugins/$1/$2" "$install/$1/"; }
copy_plugin platforms qwindows.dll
copy_plugin imageformats qsvg.dll
copy_plugin imageformats qico.dll
copy_plugin iconengines qsvgicon.dll
copy_plugin tls qschannelbackend.dll
copy_plugin tls qcertonlybackend.dll
copy_plugin styles qwindowsvistastyle.dll

# Every DLL those import, found in Qt's and MinGW's folders, copied beside the program;
# a DLL found in neither is part of Windows.
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
search=("$qt/bin" "$gcc_runtime" /usr/x86_64-w64-mingw32/lib)
declare -A seen=()
pending=("$install/tolvara.exe" "$install"/*/*.dll)
while [ "${#pending[@]}" -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$install/"
        pending+=("$install/$dll")
        break
      fi
    done
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Debug symbols stay in the build; the installed files do without them.
find "$install" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded

if [ -n "${TOLVARA_OPENVPN_WIN_DIR:-}" ]; then
  [ -f "$TOLVARA_OPENVPN_WIN_DIR/openvpn.exe" ] ||
    { echo "no openvpn.exe in $TOLVARA_OPENVPN_WIN_DIR" >&2; exit 1; }
  cp -r "$TOLVARA_OPENVPN_WIN_DIR"/. "$install/data/bin/"
  openvpn_note="with OpenVPN from $TOLVARA_OPENVPN_WIN_DIR"
else
  openvpn_note="WITHOUT OpenVPN: set TOLVARA_OPENVPN_WIN_DIR to a folder holding openvpn.exe and its DLLs"
fi

# The uninstaller takes away what the installer put there, file by file and then the
# folders it made once empty: the folder an administrator chose may hold other files too.
uninstall_list=$build/uninstall-files.nsh
(
  cd "$install"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$uninstall_list"

mkdir -p "$here/dist"
setup=$here/dist/TolvaraSetup-$version.exe
makensis -V2 -DVERSION="$version" -DSOURCE_DIR="$install" -DOUT_FILE="$setup" \
  -DICON="$here/assets/windows/tolvara.ico" -DUNINSTALL_LIST="$uninstall_list" \
  "$here/scripts/windows/installer.nsi"
echo "windows build: $install"
echo "installer: $setup ($openvpn_note)"
