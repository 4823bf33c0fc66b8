// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands that read a database have in common: its argument, and
// for a table's commands the table's argument and the open step.

#include <CLI/CLI.hpp>
#include <string>

#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"

// Adds the required DB argument.
void AddDatabaseArgument(CLI::App &command, std::string &database);

struct TTableArguments {
  std::string Database;
  std::string Table;

  // Adds the required DB and TABLE arguments.
  void AddTo(CLI::App &command);
};

// The database's connection, not yet opened.
void Connect(TADOConnection &connection, const std::string &database);

// A table opened forward-only: its rows stream past, so memory does not grow
// with the table. Only the table's rows are read, not the list of tables: one
// reader process.
class TOpenedTable {
public:
  explicit TOpenedTable(const TTableArguments &arguments);
  TOpenedTable(const TOpenedTable &) = delete;
  TOpenedTable &operator=(const TOpenedTable &) = delete;

  TADOTable &Table() { return FTable; }

private:
  TADOConnection FConnection;
  TADOTable FTable;
};
