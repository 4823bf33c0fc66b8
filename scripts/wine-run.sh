#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under wine for CTest: a wine prefix of the build's
# own (WINEPREFIX, made by scripts/build-windows.sh), no wine chatter, no
# debugger window for a program that crashes (the reader tests crash some).
set -euo pipefail
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:?WINEPREFIX: the wine prefix of the Windows build}"
exec wine "$@"
