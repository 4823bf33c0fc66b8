// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TablesCommand.h"

#include "cli/OpenedTable.h"

TTablesCommand::TTablesCommand(CLI::App &app)
    : TCommand(app, "tables", "Listet die Tabellen, dann die Abfragen (Sichten), je nach Namen sortiert.") {
  AddDatabaseArgument(Subcommand(), FDatabase);
}

int TTablesCommand::Run() {
  TADOConnection connection;
  Connect(connection, FDatabase);
  std::vector<Utf8String> names;
  connection.GetTableNames(names);
  for (const Utf8String &name : names)
    PrintLine(name);
  return 0;
}
