#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window of the Windows build against the Linux build's, end to end: both
# open lieder.mdb as tabulift does with its argument, convert its table
# through the start button (WindowConvert.cpp) and write the same song
# files, byte for byte, with the same count in the result message.
#   compare_window_windows.sh LINUX_WINDOW_CONVERT WINDOWS_WINDOW_CONVERT FIXTURES
set -uo pipefail
readonly linux="$1" windows="$2" fixtures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$fixtures/lieder.mdb" "Łódź lieder.mdb"
failures=0

QT_QPA_PLATFORM=offscreen "$linux" "Łódź lieder.mdb" Lieder "$work/linux Ωμέγα" >linux.out 2>linux.err
echo $? >linux.status
QT_QPA_PLATFORM=offscreen wine "$windows" "Łódź lieder.mdb" Lieder "Z:$work/windows Ωμέγα" >windows.out 2>windows.err
echo $? >windows.status

for side in linux windows; do
  if [ "$(cat $side.status)" != 0 ]; then
    echo "FEHLER: das Fenster ($side) endet mit $(cat $side.status):"
    cat $side.err
    failures=$((failures + 1))
  fi
done
# The first line counts the songs; the folder it names differs by system.
if [ "$(head -n1 linux.out)" != "$(head -n1 windows.out | tr -d '\r')" ]; then
  echo "FEHLER: das Fenster meldet unter Windows anderes:"
  diff linux.out windows.out
  failures=$((failures + 1))
fi
if [ -z "$(ls "linux Ωμέγα" 2>/dev/null)" ]; then
  echo "FEHLER: das Fenster hat unter Linux nichts geschrieben."
  failures=$((failures + 1))
elif ! diff -r "linux Ωμέγα" "windows Ωμέγα"; then
  echo "FEHLER: die Liederdateien des Fensters sind unter Windows andere."
  failures=$((failures + 1))
fi
exit $((failures > 0))
