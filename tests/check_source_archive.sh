#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source archive beside the Windows packages holds what LIESMICH.txt
# promises: every file of the tree the programs are built from, and Debian's
# source package of the Qt shipped, complete (the .dsc and each file it names).
#   check_source_archive.sh ARCHIVE SOURCE_DIR
set -euo pipefail
readonly archive=$1 source=$2
fail() {
  echo "FEHLER: $*" >&2
  exit 1
}
[ -f "$archive" ] || fail "$archive fehlt."
readonly name=$(basename "$archive" .zip)
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
zipinfo -1 "$archive" >"$listed"

missing=0
while IFS= read -r -d '' file; do
  [ -f "$source/$file" ] || continue # deleted, not yet committed
  if ! grep -qxF "$name/Tabulift/$file" "$listed"; then
    echo "fehlt: $file" >&2
    missing=$((missing + 1))
  fi
done < <(git -C "$source" ls-files -z)
[ "$missing" -eq 0 ] || fail "$missing Dateien des Quelltexts fehlen in $archive."

dsc=$(grep -x "$name/qt6-base/qt6-base_.*\.dsc" "$listed") || fail "$archive enthält kein Quellpaket von Qt."
parts=$(unzip -p "$archive" "$dsc" | awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files { print $3 }')
[ -n "$parts" ] || fail "$dsc nennt keine Dateien."
for part in $parts; do
  grep -qxF "$name/qt6-base/$part" "$listed" || fail "$archive fehlt $part, das $dsc nennt."
done
echo "$archive: $(wc -l <"$listed") Einträge, der Quelltext und Qt ($(basename "$dsc")) vollständig."
