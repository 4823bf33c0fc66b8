// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One subcommand of tabulift-cli: it adds itself and its arguments to the
// parser, and runs once the parser has filled them.

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

class TCommand {
public:
  virtual ~TCommand() = default;
  TCommand(const TCommand &) = delete;
  TCommand &operator=(const TCommand &) = delete;

  bool Chosen() const { return FSubcommand->parsed(); }
  // Returns the exit status; an error is raised, for the caller to print.
  virtual int Run() = 0;

protected:
  TCommand(CLI::App &app, const std::string &name, const std::string &description)
      : FSubcommand(app.add_subcommand(name, description)) {}
  CLI::App &Subcommand() { return *FSubcommand; }

private:
  CLI::App *FSubcommand; // owned by the parser
};

// One line of the command's output on stdout.
void PrintLine(std::string_view utf8);
