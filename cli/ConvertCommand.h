// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tabulift-cli convert: a song file per row of a table, with the window's
// column presets and --map on top; a summary line at the end, and a stop by
// SIGINT, SIGTERM or SIGHUP between two songs.

#include <vector>

#include "cli/Command.h"
#include "cli/OpenedTable.h"
#include "import/ImportRun.h"

class TConvertCommand : public TCommand {
public:
  explicit TConvertCommand(CLI::App &app);
  // 0, or the exit status of the signal that stopped the run.
  int Run() override;

private:
  // Opens the table and converts it, with a progress bar when stderr is a terminal.
  TImportResult ConvertTable(const TImportStop &stop) const;
  TColumnChoices Columns(const TADOTable &table) const;

  TTableArguments FArguments;
  std::string FTargetDirectory;
  std::vector<std::string> FMappings;
  bool FNoPresets = false;
  std::string FEncoding = "auto";
};
