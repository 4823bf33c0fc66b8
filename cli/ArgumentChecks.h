// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks of the commands' arguments, with German refusals.

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

// A check whose message names the refused argument: "'<argument>' <refusal>".
CLI::Validator Accepting(std::function<bool(const std::string &)> accepts, std::string refusal);

// Refuses an empty argument.
CLI::Validator NonEmpty();
