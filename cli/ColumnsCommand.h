// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tabulift-cli columns: a table's columns, their kinds and the song fields
// the presets give them.

#include "cli/Command.h"
#include "cli/OpenedTable.h"

class TColumnsCommand : public TCommand {
public:
  explicit TColumnsCommand(CLI::App &app);
  int Run() override;

private:
  TTableArguments FArguments;
};
