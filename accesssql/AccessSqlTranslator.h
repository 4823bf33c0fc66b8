// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns a parsed Access SELECT into one SQLite statement with Access's
// semantics: names resolved as Jet resolves them (an unknown one is a missing
// parameter), Access's operators and functions as the ACCESS_* functions of
// AccessFunctions.h, its text order as the collation ACCESS, TOP with ties,
// and output columns named and typed as Access names and types them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "accesssql/AccessSqlSyntax.h"
#include "accesssql/SqlTypes.h"

// A table or saved query that a statement reads.
struct TSqlSource {
  std::string SqliteName; // its name in the SQLite database
  std::vector<TSqlColumn> Columns;
  bool IsTable = true;    // a table has rowids; a query is an SQLite view
  std::vector<bool> Used; // the columns some statement reads, filled in by the translator
};

// The source of that name (letter case ignored), or nullptr when the database
// has none.
using TSqlSourceLookup = std::function<TSqlSource *(std::string_view name)>;

struct TSqlTranslation {
  std::string Sql;
  std::vector<TSqlColumn> Columns;
};

// Raises ESqlError with a German message naming `queryName`.
TSqlTranslation TranslateAccessSelect(const TSqlSelect &select, std::string_view queryName,
                                      const TSqlSourceLookup &lookup);

// Parses and translates in one step.
TSqlTranslation TranslateAccessSql(std::string_view accessSql, std::string_view queryName,
                                   const TSqlSourceLookup &lookup);

// Every Access function a query may call, by its Access name.
std::vector<std::string> AccessFunctionNames();
