// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CLI11's own texts in German: the help's headings and labels, the help
// flag, and the messages of a wrong call.

#include <CLI/CLI.hpp>

// Call once every subcommand and option is added.
void UseGermanTexts(CLI::App &app);

// The message for a wrong call, as the program prints it.
std::string GermanUsageError(const CLI::Error &error);
