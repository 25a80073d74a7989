#!/usr/bin/env bash
# Makes the Windows cross toolchain once per machine: MinGW-w64 from Debian, Qt (qtbase and
# Qt SVG) for x86_64 Windows built with Debian's host Qt as the host tools, and QtKeychain;
# and, for the tests only, OpenVPN's interactive service (openvpnserv.exe) from Debian's
# openvpn source (what we ship comes from the official OpenVPN release instead).
# The result lives in $TOLVARA_WIN_TOOLCHAIN (default /var/cache/tolvara/win-toolchain); each
# part is made again only when its versions or switches change.
#
# Sources come from $TOLVARA_WIN_SOURCES (the tarballs with a SHA256SUMS file; by default
# the shared windows-src folder beside the checkout, where there is one), else from
# `apt-get source` for those the archive serves.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
QT_VERSION=6.4.2
QT_DEBIAN_REVISION=6.4.2+dfsg-10
KEYCHAIN_VERSION=0.13.2
OPENVPN_VERSION=2.6.14
OPENVPN_DEBIAN_REVISION=2.6.14-0+deb12u2
toolchain=${TOLVARA_WIN_TOOLCHAIN:-/var/cache/tolvara/win-toolchain}
sources=${TOLVARA_WIN_SOURCES:-}
if [ -z "$sources" ] && [ -f "$here/../shared/windows-src/SHA256SUMS" ]; then
  sources=$here/../shared/windows-src
fi
jobs=${TOLVARA_WIN_JOBS:-$(nproc)}
prefix=$toolchain/qt
work=$toolchain/work

# Every Qt feature the client and its tests do not use is off: fewer build steps, a smaller
# install. The offscreen platform plugin needs FreeType, so the bundled one is built.
qt_switches=(
  -release -opensource -confirm-license -nomake examples -nomake tests
  -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- -qt-host-path /usr
  -schannel -no-openssl -qt-freetype -qt-zlib -qt-pcre -qt-libpng -qt-harfbuzz
  -no-libjpeg -no-zstd -no-opengl -no-dbus -no-icu
  -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-xml
  -no-feature-vulkan -no-feature-tabletevent -no-feature-direct2d
  -no-feature-pdf -no-feature-sessionmanager -no-feature-networklistmanager
)
stamp_text="qt=$QT_DEBIAN_REVISION svg=$QT_VERSION keychain=$KEYCHAIN_VERSION switches=${qt_switches[*]}"

service_stamp_text="openvpn=$OPENVPN_DEBIAN_REVISION"
qt_current=false
[ -f "$toolchain/STAMP" ] && [ "$(cat "$toolchain/STAMP")" = "$stamp_text" ] && qt_current=true
service_current=false
[ -f "$toolchain/openvpnserv/STAMP" ] &&
  [ "$(cat "$toolchain/openvpnserv/STAMP")" = "$service_stamp_text" ] && service_current=true
if $qt_current && $service_current; then
  echo "windows toolchain: up to date in $toolchain"
  exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres cmake ninja; do
  command -v "$tool" >/dev/null || "$here/scripts/windows/install-deps.sh"
done
[ -x /usr/lib/qt6/libexec/moc ] || "$here/scripts/install-deps.sh"

started=$(date +%s)
say() { echo "windows toolchain [$(( ($(date +%s) - started) / 60 )) min]: $*"; }

if ! $qt_current; then
  rm -rf "$toolchain"
fi
rm -rf "$work"
mkdir -p "$work/src" "$prefix"

# --- sources -------------------------------------------------------------------------------
fetch() { # fetch FILE: copies FILE from the sources folder after checking its sum
  local file=$1
  if [ -n "$sources" ] && [ -f "$sources/$file" ]; then
    (cd "$sources" && grep " $file\$" SHA256SUMS | sha256sum -c --quiet -) ||
      { echo "checksum mismatch: $sources/$file" >&2; exit 1; }
    cp "$sources/$file" "$work/src/"
    return 0
  fi
  return 1
}
# The archive's sources through a list of our own: a fresh machine lists only binary
# packages, and the system's own lists stay as they are.
apt_dir=$work/apt
apt_source() { # apt_source PACKAGE[=VERSION]: downloads a source package into $work/src
  if [ ! -d "$apt_dir" ]; then
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial"
    # Debian's own archive only: other vendors' repositories may serve no sources.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/parts/debian.sources"
    fi
    if [ -f /etc/apt/sources.list ]; then
      sed -n '/debian/s/^deb\s/deb-src /p' /etc/apt/sources.list >"$apt_dir/parts/debian.list"
    fi
    apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/parts"
      -o "Dir::State::Lists=$apt_dir/lists")
    apt-get "${apt_options[@]}" update >"$work/apt-update.log" 2>&1 ||
      { tail -20 "$work/apt-update.log" >&2; exit 1; }
  fi
  (cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "$1")
}
# --- OpenVPN's interactive service, for the tests ------------------------------------------
# openvpn.exe itself cannot be built from Debian (no TAP header, no MinGW OpenSSL); the
# service is plain C on Windows' own libraries and builds by hand from five files.
build_openvpnserv() {
  if ! { fetch "openvpn_${OPENVPN_VERSION}.orig.tar.gz"; }; then
    say "openvpn from apt-get source"
    apt_source "openvpn=$OPENVPN_DEBIAN_REVISION"
  fi
  say "building openvpnserv.exe"
  tar -C "$work" -xzf "$work/src/openvpn_${OPENVPN_VERSION}.orig.tar.gz"
  local src=$work/openvpn-$OPENVPN_VERSION out=$toolchain/openvpnserv
  rm -rf "$out"
  mkdir -p "$out" "$work/openvpnserv"
  cat >"$work/openvpnserv/config.h" <<CONFIG
#define PACKAGE "openvpn"
#define PACKAGE_NAME "OpenVPN"
#define PACKAGE_VERSION "$OPENVPN_VERSION"
#define TAP_WIN_COMPONENT_ID "tap0901"
CONFIG
  x86_64-w64-mingw32-gcc-posix -O2 -municode -DHAVE_CONFIG_H -DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0600 \
    -I"$work/openvpnserv" -I"$src/include" -I"$src/src/compat" -I"$src/src/openvpn" \
    "$src"/src/openvpnserv/{common,interactive,service,validate}.c "$src/src/openvpn/block_dns.c" \
    -o "$out/openvpnserv.exe" -ladvapi32 -luserenv -liphlpapi -lfwpuclnt -lrpcrt4 -lshlwapi \
    -lnetapi32 -lws2_32 -lntdll >"$work/openvpnserv-build.log" 2>&1 ||
    { tail -40 "$work/openvpnserv-build.log" >&2; say "openvpnserv failed"; exit 1; }
  x86_64-w64-mingw32-strip --strip-unneeded "$out/openvpnserv.exe"
  echo "$service_stamp_text" >"$out/STAMP"
}
if ! $service_current; then
  build_openvpnserv
fi
if $qt_current; then
  rm -rf "$work"
  say "done"
  exit 0
fi

if ! { fetch "qt6-base_${QT_VERSION}+dfsg.orig.tar.xz" && fetch "qt6-base_${QT_DEBIAN_REVISION}.debian.tar.xz"; }; then
  say "qtbase from apt-get source"
  apt_source "qt6-base=$QT_DEBIAN_REVISION"
fi
fetch "qtsvg-everywhere-src-$QT_VERSION.tar.xz" ||
  { say "Qt SVG from apt-get source"; apt_source qt6-svg &&
      mv "$work"/src/qt6-svg_*.orig.tar.xz "$work/src/qtsvg-everywhere-src-$QT_VERSION.tar.xz"; }
fetch "qtkeychain-$KEYCHAIN_VERSION.tar.gz" ||
  { say "QtKeychain from apt-get source"; apt_source qtkeychain &&
      mv "$work"/src/qtkeychain_*.orig.tar.gz "$work/src/qtkeychain-$KEYCHAIN_VERSION.tar.gz"; }

# --- the CMake toolchain file for MinGW ------------------------------------------------------
# The -posix compilers: the default thread model has no std::mutex.
cat >"$toolchain/mingw-w64.cmake" <<CMAKE
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
CMAKE

# Ninja's status lines go to a log; one line a minute tells how far it is.
build_with_progress() { # build_with_progress NAME BUILD_DIR
  local name=$1 dir=$2 log=$work/$1-build.log
  NINJA_STATUS='[%f/%t] ' cmake --build "$dir" --parallel "$jobs" >"$log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 60
    kill -0 "$pid" 2>/dev/null && say "$name $(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -1)"
  done
  wait "$pid" || { tail -40 "$log" >&2; say "$name failed; the whole log: $log"; exit 1; }
}

# --- qtbase --------------------------------------------------------------------------------
say "unpacking qtbase"
tar -C "$work" -xf "$work/src/qt6-base_${QT_VERSION}+dfsg.orig.tar.xz"
tar -C "$work/qtbase-everywhere-src-$QT_VERSION" -xf "$work/src/qt6-base_${QT_DEBIAN_REVISION}.debian.tar.xz"
(
  cd "$work/qtbase-everywhere-src-$QT_VERSION"
  grep -v '^\s*#' debian/patches/series | while read -r p _; do
    [ -n "$p" ] && patch -s -p1 <"debian/patches/$p"
  done
  # Without Direct2D, Qt 6.4.2 still builds the DirectWrite font database's use but not the class.
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    src/plugins/platforms/windows/qwindowsintegration.cpp
)
mkdir -p "$work/qtbase-build"
say "configuring qtbase"
(cd "$work/qtbase-build" &&
  "$work/qtbase-everywhere-src-$QT_VERSION/configure" -prefix "$prefix" "${qt_switches[@]}" -- \
    -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/qtbase-configure.log" 2>&1) ||
  { tail -40 "$work/qtbase-configure.log" >&2; exit 1; }
say "building qtbase (15 to 35 minutes on two cores, more when they are busy)"
build_with_progress qtbase "$work/qtbase-build"
cmake --install "$work/qtbase-build" >/dev/null

# --- Qt SVG --------------------------------------------------------------------------------
say "building Qt SVG"
tar -C "$work" -xf "$work/src/qtsvg-everywhere-src-$QT_VERSION.tar.xz"
mkdir -p "$work/qtsvg-build"
(cd "$work/qtsvg-build" && "$prefix/bin/qt-configure-module" "$work/qtsvg-everywhere-src-$QT_VERSION" \
  >"$work/qtsvg-configure.log" 2>&1) || { tail -40 "$work/qtsvg-configure.log" >&2; exit 1; }
build_with_progress qtsvg "$work/qtsvg-build"
cmake --install "$work/qtsvg-build" >/dev/null

# --- QtKeychain ----------------------------------------------------------------------------
say "building QtKeychain"
tar -C "$work" -xzf "$work/src/qtkeychain-$KEYCHAIN_VERSION.tar.gz"
cmake -S "$work/qtkeychain-$KEYCHAIN_VERSION" -B "$work/qtkeychain-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_WITH_QT6=ON -DBUILD_TRANSLATIONS=OFF \
  -DBUILD_TEST_APPLICATION=OFF >"$work/qtkeychain-configure.log" 2>&1 ||
  { tail -40 "$work/qtkeychain-configure.log" >&2; exit 1; }
build_with_progress qtkeychain "$work/qtkeychain-build"
cmake --install "$work/qtkeychain-build" >/dev/null

rm -rf "$work"
echo "$stamp_text" >"$toolchain/STAMP"
say "done in $(( ($(date +%s) - started) / 60 )) min: $(du -sh "$prefix" | cut -f1) in $prefix"
