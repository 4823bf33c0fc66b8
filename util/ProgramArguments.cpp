// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of ProgramArguments.h.
#include "util/ProgramArguments.h"

std::vector<std::string> ProgramArguments(int argc, char **argv) { return {argv, argv + argc}; }

void UseUtf8Output() {}
