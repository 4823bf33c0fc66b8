#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source archive that goes out beside the Windows packages, as the GPL
# and the LGPL ask: the tree the programs are built from (with what is built
# into them, in third_party/ and scripts/) and Debian's source package of the
# Qt whose DLLs ship with them; scripts/build-qt-windows.sh holds the changes
# made to it. Packs again only when a file is newer than the archive.
#   scripts/pack-source.sh ARCHIVE.zip QT_SOURCE_PACKAGE_FOLDER
set -euo pipefail
readonly archive=$1 qt_source=$2
cd "$(dirname "$0")/.."

files=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && files+=("$file") # not a file deleted and not yet committed
done < <(git ls-files -z --cached --others --exclude-standard)
qt_files=("$qt_source"/*.dsc "$qt_source"/*.tar.*)
[ -f "${qt_files[0]}" ] || { echo "pack-source.sh: kein Quellpaket von Qt in $qt_source" >&2; exit 1; }

if [ -f "$archive" ] && [ -z "$(find "${files[@]}" "${qt_files[@]}" -newer "$archive" -print -quit)" ]; then
  exit 0
fi
readonly name=$(basename "$archive" .zip)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/Tabulift" "$stage/$name/qt6-base"
cp -p --parents "${files[@]}" "$stage/$name/Tabulift/"
cp -p "${qt_files[@]}" "$stage/$name/qt6-base/"
# Archives inside are stored as they are: packing them again gains nothing.
(cd "$stage" && zip -q -r -X -n .xz:.gz:.bz2:.zip "$name.zip" "$name")
mv "$stage/$name.zip" "$archive"
