// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OpenedTable.h"

#include "util/Utf8Path.h"

void AddDatabaseArgument(CLI::App &command, std::string &database) {
  command.add_option("DB", database, "Die Access-Datenbank")->required();
}

void TTableArguments::AddTo(CLI::App &command) {
  AddDatabaseArgument(command, Database);
  command.add_option("TABLE", Table, "Die Tabelle oder Abfrage")->required();
}

void Connect(TADOConnection &connection, const std::string &database) {
  connection.SetDatabaseFile(Utf8Path(database));
}

TOpenedTable::TOpenedTable(const TTableArguments &arguments) {
  Connect(FConnection, arguments.Database);
  FTable.SetConnection(&FConnection);
  FTable.SetTableName(arguments.Table);
  FTable.SetCursorType(TCursorType::ctOpenForwardOnly);
  FTable.Open();
}
