// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tabulift-cli tables: the names of the tables, then of the views.

#include "cli/Command.h"

class TTablesCommand : public TCommand {
public:
  explicit TTablesCommand(CLI::App &app);
  int Run() override;

private:
  std::string FDatabase;
};
