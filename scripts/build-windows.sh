#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build: the window (tabulift.exe, against the Qt of
# scripts/build-qt-windows.sh), tabulift-cli and the reader, cross-built with
# mingw-w64 into build-windows/, their tests run under wine, packed as
# build-windows/Tabulift-<version>-win64.zip and the installer
# build-windows/Tabulift-<version>-Setup.exe. Run by test.sh after the Linux
# build (the end-to-end tests compare with its output).
#   scripts/build-windows.sh           build, test, pack
#   scripts/build-windows.sh --no-test build and pack only
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

ensure_packages "${TABULIFT_WINDOWS_PACKAGES[@]}"

readonly host=x86_64-w64-mingw32
readonly root="$PWD"
readonly build="$root/build-windows"
readonly prefix="$build/prefix" # the libraries built for Windows
readonly sources="$build/sources"
export WINEPREFIX="$build/wine"
export WINEDEBUG=-all
qt=$(scripts/build-qt-windows.sh)
readonly qt
mkdir -p "$prefix/include" "$prefix/lib" "$sources"

# Each library is built once; a stamp beside it says it is done.
built() { [ -e "$prefix/.$1" ]; }
mark_built() { touch "$prefix/.$1"; }

build_win_iconv() {
  built win-iconv && return 0
  tar -xJf third_party/win-iconv/win-iconv.tar.xz -C "$sources"
  "$host-gcc-posix" -O2 -c "$sources/win-iconv/win_iconv.c" -o "$sources/win-iconv/win_iconv.o"
  "$host-ar" rcs "$prefix/lib/libiconv.a" "$sources/win-iconv/win_iconv.o"
  cp "$sources/win-iconv/iconv.h" "$prefix/include/"
  mark_built win-iconv
}

# Only the library: the utilities are not shipped (and one of them does not
# build with GCC 12's warnings as errors). GLib is left out (libmdb then
# brings its own small stand-in); configure's iconv check misfires under
# mingw, so its answers are given.
build_libmdb() {
  built libmdb && return 0
  local source="$sources/mdbtools-1.0.0"
  rm -rf "$source"
  tar -xJf third_party/mdbtools/mdbtools-1.0.0.tar.xz -C "$sources"
  (
    cd "$source"
    autoreconf -i -f >/dev/null 2>&1
    am_cv_func_iconv=yes am_cv_lib_iconv=yes am_cv_func_iconv_works=yes \
      ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared \
      --disable-glib --disable-man \
      CC="$host-gcc-posix" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" LIBS="-liconv" >/dev/null
    make -j2 -C src/libmdb >/dev/null
    make -C src/libmdb install >/dev/null
    make -C include install >/dev/null
    make install-pkgconfigDATA >/dev/null
  )
  mark_built libmdb
}

# Debian's googletest package carries the sources; built with the toolchain.
build_googletest() {
  built googletest && return 0
  cmake -S /usr/src/googletest -B "$sources/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$sources/googletest" -j2 >/dev/null
  cmake --install "$sources/googletest" >/dev/null
  mark_built googletest
}

# CLI11 is headers only: the host's serve.
# Copied with their times, so that an unchanged tree compiles nothing again.
copy_cli11() {
  rm -rf "$prefix/include/CLI"
  cp -rp /usr/include/CLI "$prefix/include/"
}

# The characters' properties from the host's ICU, as the Linux build has them.
# Replaced only when they change, so that an unchanged tree compiles nothing again.
write_unicode_tables() {
  mkdir -p "$build/generated"
  g++ -O1 -o "$build/generated/unicode-tables" cmake/windows/unicode-tables.cpp $(pkg-config --cflags --libs icu-uc)
  "$build/generated/unicode-tables" "$build/generated/UnicodeTables.inc.new"
  if cmp -s "$build/generated/UnicodeTables.inc.new" "$build/generated/UnicodeTables.inc"; then
    rm "$build/generated/UnicodeTables.inc.new"
  else
    mv "$build/generated/UnicodeTables.inc.new" "$build/generated/UnicodeTables.inc"
  fi
}

# CMake keeps where it found Qt's packages: a tree configured against an
# earlier Qt (other options, another version) would go on building with it.
configured_qt() { sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/tabulift/CMakeCache.txt"; }

build_tabulift() {
  local fresh=()
  [ -e "$build/tabulift/CMakeCache.txt" ] && [ "$(configured_qt)" != "$qt" ] && fresh=(--fresh)
  cmake "${fresh[@]}" -S . -B "$build/tabulift" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DTABULIFT_WINDOWS_PREFIX="$prefix" \
    -DTABULIFT_UNICODE_TABLES_DIR="$build/generated" \
    -DTABULIFT_WINDOWS_QT="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTABULIFT_WINE_PREFIX="$WINEPREFIX" -DTABULIFT_LINUX_BUILD="$root/build" -DTABULIFT_PACKAGE_DIR="$build" >/dev/null
  # One build of both: the packages are packed while the tests still compile.
  cmake --build "$build/tabulift" -j2 --target all tabulift_windows_packages
}

build_win_iconv
build_libmdb
build_googletest
copy_cli11
write_unicode_tables
build_tabulift
if [ "${1:-}" != --no-test ]; then
  ctest --test-dir "$build/tabulift" --output-on-failure
fi
