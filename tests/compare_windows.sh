#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build against the Linux build, end to end: tabulift-cli.exe
# under wine converts the song databases into the same files, byte for byte,
# and meets the damaged inputs with the same exit status and the same words.
#   compare_windows.sh LINUX_CLI WINDOWS_CLI LINUX_LOCALES FIXTURES REGRESSIONS
set -uo pipefail
readonly linux_cli="$1" windows_cli="$2" locales="$3" fixtures="$4" regressions="$5"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export WINEDEBUG=-all
failures=0

# Runs one build's tabulift-cli; its stdout, stderr and exit status land in files named after `side`.
run() {
  local side="$1"
  shift
  if [ "$side" = linux ]; then
    LOCPATH="$locales" LC_ALL=de_DE.UTF-8 "$linux_cli" "$@" >"$side.out" 2>"$side.err"
  else
    wine "$windows_cli" "$@" >"$side.out" 2>"$side.err"
  fi
  echo $? >"$side.status"
}

compare_runs() {
  for part in status out err; do
    if ! cmp -s "linux.$part" "windows.$part"; then
      echo "FEHLER: tabulift-cli $* gibt unter Windows ein anderes $part:"
      diff "linux.$part" "windows.$part" | head -20
      failures=$((failures + 1))
    fi
  done
}

# Both builds run the same command, from the same folder with the same relative paths.
same_run() {
  run linux "$@"
  run windows "$@"
  compare_runs "$@"
}

# Both builds convert the database's table Lieder, each into a folder of its
# own below `target` (the summary names none): the same songs, and some.
convert_both() {
  local database="$1" target="$2"
  run linux convert "$database" Lieder "linux/$target"
  run windows convert "$database" Lieder "windows/$target"
  compare_runs convert "$database" Lieder "$target"
  if ! diff -r "linux/$target" "windows/$target"; then
    echo "FEHLER: die Liederdateien aus $database in $target sind unter Windows andere."
    failures=$((failures + 1))
  fi
  if [ -z "$(ls "linux/$target")" ]; then
    echo "FEHLER: aus $database wurde nach $target nichts geschrieben."
    failures=$((failures + 1))
  fi
}

# Paths with letters beyond Windows-1252 too: the arguments, libmdb's narrow
# open and the folders made all carry UTF-8.
for fixture in lieder.mdb lieder.accdb lieder-unicode.mdb; do
  cp "$fixtures/$fixture" "Łódź $fixture"
  convert_both "Łódź $fixture" "Ωμέγα $fixture"
done

# A target deeper than Win32's limit of 260 characters, and a database as
# deep, read by its short name.
deep="$(printf '%080d/%080d/%080d/Lieder' 1 2 3)"
convert_both "Łódź lieder.mdb" "$deep"
cp "Łódź lieder.mdb" "linux/$deep/lieder.mdb"
same_run tables "linux/$deep/lieder.mdb"

for compressed in "$regressions"/*.xz; do
  database="$(basename "$compressed" .xz)"
  xz -dc "$compressed" >"$database"
  same_run tables "$database"
  cp linux.out tables
  while IFS= read -r table; do
    same_run rows "$database" "$table"
  done <tables
done

echo "$failures Abweichungen."
[ "$failures" -eq 0 ]
