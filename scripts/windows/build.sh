#!/usr/bin/env bash
# Cross-builds the client for 64-bit Windows in Release with the toolchain of toolchain.sh,
# lays out the install folder as Windows gets it, and makes the installer with NSIS:
#   build-windows/                          the build (TOLVARA_WIN_BUILD_DIR picks another)
#   build-windows/install/Tolvara/          tolvara.exe, Qt and MinGW DLLs, plugins,
#                                           assets\.env, data\bin\
#   dist/TolvaraSetup-<version>.exe         the installer
#   build-windows/install-test/Tolvara/     with the tests' OpenVPN (built by toolchain.sh) and
#                                           the tests' tolvara.exe (TOLVARA_TEST_SWITCHES)
#   build-windows/TolvaraSetup-test.exe     its installer, for the installer test
# OpenVPN's Windows files (openvpn.exe, openvpnserv.exe and their DLLs, from the official
# OpenVPN 2.6 release, 2.6.22 or later) are taken from $TOLVARA_OPENVPN_WIN_DIR; without it
# the installer is made without them and says so.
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
  -DTOLVARA_BUILD_TESTS="${TOLVARA_WIN_TESTS:-ON}" -DTOLVARA_TEST_SWITCHES="${TOLVARA_WIN_TESTS:-ON}" \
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

# Every DLL a program imports, found in Qt's and MinGW's folders, copied beside it; a DLL
# found in neither is part of Windows.
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
search=("$qt/bin" "$gcc_runtime" /usr/x86_64-w64-mingw32/lib)
copy_dependencies() { # copy_dependencies FOLDER FILE...: the DLLs the files need, into FOLDER
  local folder=$1; shift
  local -A seen=()
  local pending=("$@") file dll key dir
  while [ "${#pending[@]}" -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
      key=${dll,,}
      [ -n "${seen[$key]:-}" ] && continue
      seen[$key]=1
      for dir in "${search[@]}"; do
        if [ -f "$dir/$dll" ]; then
          cp "$dir/$dll" "$folder/"
          pending+=("$folder/$dll")
          break
        fi
      done
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}
copy_dependencies "$install" "$install/tolvara.exe" "$install"/*/*.dll

# Debug symbols stay in the build; the installed files do without them.
find "$install" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# OpenVPN's Windows files: openvpn.exe with its DLLs, the interactive service
# openvpnserv.exe, which the installer registers as our own instance, and tapctl.exe, into
# data\bin; the adapter driver packages of its drivers folder (ovpn-dco, tap-windows6) into
# data\drivers, from which the installer makes our adapter.
if [ -n "${TOLVARA_OPENVPN_WIN_DIR:-}" ]; then
  for file in openvpn.exe openvpnserv.exe tapctl.exe; do
    [ -f "$TOLVARA_OPENVPN_WIN_DIR/$file" ] ||
      { echo "no $file in $TOLVARA_OPENVPN_WIN_DIR" >&2; exit 1; }
  done
  [ -f "$TOLVARA_OPENVPN_WIN_DIR/drivers/ovpn-dco/ovpn-dco.inf" ] ||
    [ -f "$TOLVARA_OPENVPN_WIN_DIR/drivers/tap-windows6/OemVista.inf" ] ||
    { echo "no adapter driver in $TOLVARA_OPENVPN_WIN_DIR/drivers (ovpn-dco/ovpn-dco.inf or tap-windows6/OemVista.inf)" >&2; exit 1; }
  find "$TOLVARA_OPENVPN_WIN_DIR" -maxdepth 1 -type f -exec cp {} "$install/data/bin/" \;
  cp -r "$TOLVARA_OPENVPN_WIN_DIR/drivers" "$install/data/drivers"
  openvpn_note="with OpenVPN and its adapter driver from $TOLVARA_OPENVPN_WIN_DIR"
else
  openvpn_note="WITHOUT OpenVPN: set TOLVARA_OPENVPN_WIN_DIR to a folder holding openvpn.exe, openvpnserv.exe, tapctl.exe, their DLLs and drivers\\"
fi

make_installer() { # make_installer INSTALL_FOLDER SETUP_EXE
  local folder=$1 setup=$2 list
  # The uninstaller takes away what the installer put there, file by file and then the
  # folders it made once empty: the folder an administrator chose may hold other files too.
  list=$(mktemp "$build/uninstall-files.XXXXXX.nsh")
  (
    cd "$folder"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
  ) >"$list"
  makensis -V2 -DVERSION="$version" -DSOURCE_DIR="$folder" -DOUT_FILE="$setup" \
    -DICON="$here/assets/windows/tolvara.ico" -DUNINSTALL_LIST="$list" \
    "$here/scripts/windows/installer.nsi"
  rm -f "$list"
}

mkdir -p "$here/dist"
setup=$here/dist/TolvaraSetup-$version.exe
make_installer "$install" "$setup"
echo "windows build: $install"
echo "installer: $setup ($openvpn_note)"

# For the tests: the same install with the tests' OpenVPN in data\bin: the real openvpn.exe,
# its interactive service and tapctl.exe that toolchain.sh built from Debian's source, and
# an installer of it.
if [ "${TOLVARA_WIN_TESTS:-ON}" != OFF ]; then
  openvpn_dir=$toolchain/openvpn
  for file in openvpn.exe openvpnserv.exe tapctl.exe; do
    [ -f "$openvpn_dir/$file" ] || { echo "no $openvpn_dir/$file: run scripts/windows/toolchain.sh" >&2; exit 1; }
  done
  test_install=$build/install-test/Tolvara
  rm -rf "$build/install-test"
  mkdir -p "$build/install-test"
  cp -r "$install" "$test_install"
  # The tests' client: the same program with its test switches (TOLVARA_TEST_SWITCHES).
  cp "$build/testswitches/tolvara.exe" "$test_install/tolvara.exe"
  x86_64-w64-mingw32-strip --strip-unneeded "$test_install/tolvara.exe"
  rm -rf "$test_install/data/bin"
  mkdir -p "$test_install/data/bin"
  cp "$openvpn_dir"/{openvpn,openvpnserv,tapctl}.exe "$test_install/data/bin/"
  rm -rf "$test_install/data/drivers"
  cp -r "$here/tests/windows/standin-driver" "$test_install/data/drivers"
  make_installer "$test_install" "$build/TolvaraSetup-test.exe"
  echo "test install: $test_install, test installer: $build/TolvaraSetup-test.exe"
fi
