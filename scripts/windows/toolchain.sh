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
MBEDTLS_VERSION=2.28.3
MBEDTLS_DEBIAN_REVISION=2.28.3-1
toolchain=$(realpath -m "${TOLVARA_WIN_TOOLCHAIN:-/var/cache/tolvara/win-toolchain}")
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

openvpn_stamp_text="openvpn=$OPENVPN_DEBIAN_REVISION mbedtls=$MBEDTLS_DEBIAN_REVISION tap=$(sha256sum "$here/scripts/windows/tap-windows.h" | cut -c1-16)"
qt_current=false
[ -f "$toolchain/STAMP" ] && [ "$(cat "$toolchain/STAMP")" = "$stamp_text" ] && qt_current=true
openvpn_current=false
[ -f "$toolchain/openvpn/STAMP" ] &&
  [ "$(cat "$toolchain/openvpn/STAMP")" = "$openvpn_stamp_text" ] && openvpn_current=true
if $qt_current && $openvpn_current; then
  echo "windows toolchain: up to date in $toolchain"
  exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres cmake ninja make patch xz; do
  command -v "$tool" >/dev/null || "$here/scripts/windows/install-deps.sh"
done
[ -x /usr/lib/qt6/libexec/moc ] || "$here/scripts/install-deps.sh"

started=$(date +%s)
say() { echo "windows toolchain [$(( ($(date +%s) - started) / 60 )) min]: $*"; }

if ! $qt_current; then
  rm -rf "$toolchain"
  openvpn_current=false
  # The Qt part made by this script elsewhere, where its stamp says it is what we would build:
  # unpacking it takes seconds, building it 7 to 45 minutes.
  ready=${TOLVARA_WIN_READY_QT:-$here/../shared/windows-toolchain}
  if [ -f "$ready/STAMP" ] && [ -f "$ready/win-toolchain-qt.tar.xz" ] &&
    [ "$(cat "$ready/STAMP")" = "$stamp_text" ]; then
    say "unpacking the ready Qt part from $ready"
    unpacked=$(mktemp -d "$(dirname "$toolchain")/.win-toolchain.XXXXXX" 2>/dev/null) ||
      { mkdir -p "$(dirname "$toolchain")" && unpacked=$(mktemp -d "$(dirname "$toolchain")/.win-toolchain.XXXXXX"); }
    tar -C "$unpacked" -xJf "$ready/win-toolchain-qt.tar.xz"
    # The archive's text files (CMake toolchain files, pkg-config and qmake files) name the
    # default place; elsewhere they are rewritten. The DLLs name it only in assertion texts.
    made_at=/var/cache/tolvara/win-toolchain
    if [ "$toolchain" != "$made_at" ]; then
      grep -rlIZF "$made_at" "$unpacked/win-toolchain" | xargs -0 -r sed -i "s#$made_at#$toolchain#g"
      ! grep -rqIF "$made_at" "$unpacked/win-toolchain" ||
        { echo "windows toolchain: $made_at is still named in $unpacked" >&2; exit 1; }
    fi
    mv "$unpacked/win-toolchain" "$toolchain"
    rmdir "$unpacked"
    qt_current=true
  fi
fi
rm -rf "$work"
mkdir -p "$work/src" "$prefix"

# The CMake toolchain file for MinGW. The -posix compilers: the default thread model has no
# std::mutex.
write_mingw_toolchain() { # write_mingw_toolchain FILE EXTRA_ROOT
  cat >"$1" <<CMAKE
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $2)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
CMAKE
}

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
# --- OpenVPN for Windows, for the tests ----------------------------------------------------
# The real openvpn.exe, its interactive service and tapctl.exe from Debian 12's openvpn source
# with Debian's patches, against a static mbedTLS from Debian 12's source: programs that need
# only Windows' own DLLs. What we ship comes from the official OpenVPN release instead.
build_openvpn() {
  local out=$toolchain/openvpn tap=$work/tap mbed_prefix=$work/mbedtls-prefix
  if ! { fetch "openvpn_${OPENVPN_VERSION}.orig.tar.gz" && fetch "openvpn_${OPENVPN_DEBIAN_REVISION}.debian.tar.xz"; }; then
    say "openvpn from apt-get source"
    apt_source "openvpn=$OPENVPN_DEBIAN_REVISION"
  fi
  if ! fetch "mbedtls_${MBEDTLS_VERSION}.orig.tar.gz"; then
    say "mbedtls from apt-get source"
    apt_source "mbedtls=$MBEDTLS_DEBIAN_REVISION"
  fi
  rm -rf "$out"
  mkdir -p "$out" "$tap" "$work/mbedtls"
  write_mingw_toolchain "$work/mingw-plain.cmake" ""

  say "building mbedTLS $MBEDTLS_VERSION"
  tar -C "$work/mbedtls" --strip-components=1 -xzf "$work/src/mbedtls_${MBEDTLS_VERSION}.orig.tar.gz"
  cmake -S "$work/mbedtls" -B "$work/mbedtls-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$work/mingw-plain.cmake" -DCMAKE_INSTALL_PREFIX="$mbed_prefix" \
    -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF \
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF >"$work/mbedtls.log" 2>&1 &&
    cmake --build "$work/mbedtls-build" --parallel "$jobs" --target install >>"$work/mbedtls.log" 2>&1 ||
    { tail -40 "$work/mbedtls.log" >&2; say "mbedTLS failed"; exit 1; }

  say "building OpenVPN $OPENVPN_VERSION"
  tar -C "$work" -xzf "$work/src/openvpn_${OPENVPN_VERSION}.orig.tar.gz"
  local src=$work/openvpn-$OPENVPN_VERSION
  mkdir -p "$work/openvpn-debian"
  tar -C "$work/openvpn-debian" -xJf "$work/src/openvpn_${OPENVPN_DEBIAN_REVISION}.debian.tar.xz"
  grep -v '^\s*#' "$work/openvpn-debian/debian/patches/series" | while read -r p _; do
    [ -n "$p" ] && patch -s -d "$src" -p1 <"$work/openvpn-debian/debian/patches/$p"
  done
  # OpenVPN's Windows build includes the TAP driver's header; ours holds the few definitions
  # its tun.c uses.
  cp "$here/scripts/windows/tap-windows.h" "$tap/"
  mkdir -p "$work/openvpn-build"
  (cd "$work/openvpn-build" &&
    "$src/configure" --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
      --with-crypto-library=mbedtls MBEDTLS_CFLAGS="-I$mbed_prefix/include" \
      MBEDTLS_LIBS="-L$mbed_prefix/lib -lmbedtls -lmbedx509 -lmbedcrypto" TAP_CFLAGS="-I$tap" \
      --disable-lzo --disable-lz4 --disable-plugins --disable-pkcs11 --disable-unit-tests \
      >"$work/openvpn-configure.log" 2>&1) ||
    { tail -40 "$work/openvpn-configure.log" >&2; say "OpenVPN configure failed"; exit 1; }
  make -C "$work/openvpn-build" -j"$jobs" >"$work/openvpn-make.log" 2>&1 ||
    { grep -B2 -A6 -m5 'error' "$work/openvpn-make.log" >&2; say "OpenVPN failed"; exit 1; }
  # libtool leaves a wrapper at src/openvpn/openvpn.exe; the programs are under .libs.
  local b=$work/openvpn-build/src
  cp "$b/openvpn/.libs/openvpn.exe" "$b/openvpnserv/.libs/openvpnserv.exe" "$b/tapctl/.libs/tapctl.exe" "$out/"
  x86_64-w64-mingw32-strip --strip-unneeded "$out"/*.exe
  echo "$openvpn_stamp_text" >"$out/STAMP"
  say "OpenVPN: $(cd "$out" && du -b ./*.exe | tr '\n\t' '  ')"
}
if ! $openvpn_current; then
  build_openvpn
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

write_mingw_toolchain "$toolchain/mingw-w64.cmake" "$prefix"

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
