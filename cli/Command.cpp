// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Command.h"

#include <cstdio>

void PrintLine(std::string_view utf8) { std::printf("%.*s\n", static_cast<int>(utf8.size()), utf8.data()); }
