// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program's start, one side per system: its arguments in UTF-8, and its
// output in UTF-8 as it is written. On Windows `argv` holds the arguments in
// the ANSI code page (characters outside it lost), so they come from
// GetCommandLineW; the console is switched to UTF-8, and stdout and stderr to
// binary, so that a line ends in "\n" as on Linux (a redirected `rows` is the
// same file on both); POSIX has all that already.

#include <string>
#include <vector>

// Its own name first, as in argv.
std::vector<std::string> ProgramArguments(int argc, char **argv);
void UseUtf8Output();
