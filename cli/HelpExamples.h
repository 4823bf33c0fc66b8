// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of `tabulift-cli --help`: examples and exit statuses as they look on
// the system the program runs on (HelpExamples.cpp: Linux;
// HelpExamplesWindows.cpp: Windows, for cmd and PowerShell alike).

const char *HelpExamples();
