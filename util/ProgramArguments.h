// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program's start, one side per system: its arguments in UTF-8 and a
// console that shows UTF-8. On Windows `argv` holds the arguments in the ANSI
// code page (characters outside it lost), so they come from GetCommandLineW,
// and the console is switched to UTF-8; POSIX has both already.

#include <string>
#include <vector>

// Its own name first, as in argv.
std::vector<std::string> ProgramArguments(int argc, char **argv);
void UseUtf8Console();
