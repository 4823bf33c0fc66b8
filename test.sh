#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the Linux build's,
# then the Windows build's under wine (scripts/build-windows.sh), which
# compares its output with the Linux build's.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prepare.sh

ensure_packages
build_project
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
scripts/build-windows.sh
