#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Only the reader reads Access files: fails if the window or the command line
# links libmdb, GLib or SQLite, as a library it loads or built into it. The
# reader itself must show them, or the check would see nothing anywhere.
# Usage: check_links.sh NM OBJDUMP READER PROGRAM...
set -euo pipefail
nm=$1 objdump=$2 reader=$3
shift 3

# What a program takes from those libraries: the ones it loads by name, their
# functions built into it, and, where a build strips the names (Windows),
# texts of theirs built in: libmdb's word for a file it cannot read and the
# header of every SQLite file.
readers_libraries() {
  "$objdump" -p "$1" | awk '/NEEDED|DLL Name:/ {print $NF}' | grep -Ei '^lib(mdb|glib|sqlite3)' || true
  "$nm" --defined-only "$1" 2>/dev/null | awk '{print $NF}' |
    grep -E '^_?(mdb_read_table|sqlite3_open_v2|g_ptr_array_new)$' || true
  grep -a -o -e 'Unknown Jet version' -e 'SQLite format 3' "$1" | sort -u | sed 's/.*/"&"/' || true
}

status=0
if [ -z "$(readers_libraries "$reader")" ]; then
  echo "$reader: neither libmdb nor SQLite found; the check cannot see them"
  status=1
fi
for program; do
  found=$(readers_libraries "$program")
  if [ -n "$found" ]; then
    echo "$program links what only the reader may:" $found
    status=1
  fi
done
exit $status
