#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole page-cut sweep: every test database cut after each of its pages
# (./test.sh cuts after every 7th). Each cut must read every row as the whole
# file does or end with an error; tabulift-cli must write the same songs or
# exit with 1. Needs a build (./test.sh or ./run.sh builds one).
set -euo pipefail
cd "$(dirname "$0")/.."
TABULIFT_EVERY_PAGE_CUT=1 exec build/bin/test_damaged_database --gtest_filter='Fixtures/PageCuts.*'
