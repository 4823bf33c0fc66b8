#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt for the Windows window: qtbase from Debian's own source package,
# cross-built with mingw-w64 as DLLs (shipped beside tabulift.exe, so that a
# user can swap them, as the LGPL asks), with Debian's Qt as the host tools.
# Only what the window and its tests need. Built once per machine into a cache
# outside the clone, keyed by Qt's version and by this script, so that later
# runs take seconds. Debian's source package of it is kept beside, in
# source/, for the source archive that goes out with the DLLs (the LGPL asks
# for Qt's source). Prints the folder Qt is installed in.
#   scripts/build-qt-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

ensure_packages "${TABULIFT_WINDOWS_PACKAGES[@]}" "${TABULIFT_PACKAGES[@]}"

readonly host=x86_64-w64-mingw32
readonly root="$PWD"
readonly package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
readonly version=${package_version%%+*}

# Qt's own cross-compiling switches and only what the window needs; OpenGL
# off (the window paints through the raster engine), and with it the dynamic
# GL loader that would need it. Built for size (Qt's own switch): smaller
# DLLs and a shorter build, and speed enough for a table and a few fields.
readonly options=(
  -DBUILD_SHARED_LIBS=ON -DFEATURE_optimize_size=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF
  -DFEATURE_dynamicgl=OFF -DFEATURE_opengles2=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_openssl=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_direct2d=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON
  # what the window never shows or writes
  -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_movie=OFF
  -DFEATURE_sessionmanager=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF
  -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF -DFEATURE_graphicsview=OFF
  -DFEATURE_mdiarea=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
  -DFEATURE_calendarwidget=OFF -DFEATURE_columnview=OFF -DFEATURE_wizard=OFF
  -DFEATURE_splashscreen=OFF -DFEATURE_toolbox=OFF -DFEATURE_fontcombobox=OFF
  -DFEATURE_fontdialog=OFF -DFEATURE_colordialog=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_commandlinkbutton=OFF -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_errormessage=OFF -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_hijricalendar=OFF -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
)
# Debian's source leaves out Wacom's wintab.h (its licence forbids changes):
# the Windows platform plugin is built without Wintab tablets, whose pens
# then act as a mouse. Qt builds its DirectWrite font database only with
# Direct2D, which the plugin uses without it: it is built all the same.
# Qt never calls HarfBuzz's font subsetter.
patch_source() {
  local plugin="$1/src/plugins/platforms/windows"
  sed -i '/src\/hb-subset/d' "$1/src/3rdparty/harfbuzz-ng/CMakeLists.txt"
  sed -i 's/QT_CONFIG(tabletevent)/0/' "$plugin"/*.cpp "$plugin"/*.h
  sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION FALSE/' "$plugin/CMakeLists.txt"
  sed -i 's/CONDITION QT_FEATURE_direct2d AND QT_FEATURE_directwrite/CONDITION QT_FEATURE_directwrite/' "$1/src/gui/CMakeLists.txt"
  sed -i 's/ && QT_CONFIG(direct2d)//' "$1"/src/gui/text/windows/*.cpp "$1"/src/gui/text/windows/*.h
}

# The cache's name changes with Qt's version, the compiler's, the options and the patch.
readonly key=$( (echo "$package_version"; "$host-g++-posix" -dumpversion; printf '%s\n' "${options[@]}"
  declare -f patch_source) | sha256sum | cut -c1-12)
readonly cache="${XDG_CACHE_HOME:-$HOME/.cache}/tabulift/qt-$version-$host-$key"
readonly installed="$cache/install"

# One build at a time per machine; a second waits and then finds it done.
mkdir -p "$(dirname "$cache")"
exec 9>"$cache.lock"
flock 9
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# Debian's source list: the machine's own list may name binary packages only.
enable_sources() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version" && return 0
  local list=/etc/apt/sources.list.d/tabulift-sources.sources codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  "${sudo[@]}" tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" apt-get update >&2
}

source_folder() { find "$cache/source" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1; }

fetch_source() {
  rm -rf "$cache/source"
  mkdir -p "$cache/source"
  (cd "$cache/source" && apt-get source --only-source "qt6-base=$package_version" >&2)
  patch_source "$(source_folder)"
}

# The package's own files (.dsc and its archives), as Debian hands them out.
keep_source_package() {
  rm -rf "$installed/source"
  mkdir -p "$installed/source"
  if [ -d "$cache/source" ]; then
    find "$cache/source" -maxdepth 1 -type f -exec cp {} "$installed/source/" \;
  else # a cache built before the package was kept
    enable_sources
    (cd "$installed/source" && apt-get source --download-only --only-source "qt6-base=$package_version" >&2)
  fi
  touch "$installed/source/.done"
}

configure_qt() {
  cmake -S "$(source_folder)" -B "$cache/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$installed" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}" >&2
}

if [ ! -e "$cache/.done" ]; then
  enable_sources
  fetch_source
  configure_qt
  cmake --build "$cache/build" >&2
  cmake --install "$cache/build" >&2
  cp -r "$(source_folder)/LICENSES" "$installed/licenses" # shipped with the DLLs
  keep_source_package
  rm -rf "$cache/build" "$cache/source"
  touch "$cache/.done"
fi
[ -e "$installed/source/.done" ] || keep_source_package
echo "$installed"
