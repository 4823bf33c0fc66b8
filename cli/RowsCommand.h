// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tabulift-cli rows: what the grid shows, in COPY's text format: the column
// names, then the rows in the order the data set gives them, each value as
// the import run reads it.

#include "cli/Command.h"
#include "cli/OpenedTable.h"

class TRowsCommand : public TCommand {
public:
  explicit TRowsCommand(CLI::App &app);
  int Run() override;

private:
  TTableArguments FArguments;
  int FLimit = -1; // rows: all of them
};
