// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a view (a saved select query), run by the SQL engine over the
// tables it reads, in the terms of a table's rows: column names and kinds,
// each value typed.

#include <memory>
#include <string_view>
#include <vector>

#include "reader/MdbDatabase.h"
#include "accesssql/SqlEngine.h"


// The file's tables and saved queries as the SQL engine reads them; valid
// while `database` is.
std::unique_ptr<TSqlCatalog> DatabaseCatalog(const TMdbDatabase &database);

class TViewRows {
public:
  // Loads what the view reads from `database`; raises EDatabaseError naming
  // the view when it cannot run. `viewName` is UTF-8.
  TViewRows(const TMdbDatabase &database, std::string_view viewName);
  // The same over any catalog (the benchmark adds a view and a table to a file's).
  TViewRows(TSqlCatalog &catalog, std::string_view viewName);
  ~TViewRows();
  TViewRows(const TViewRows &) = delete;
  TViewRows &operator=(const TViewRows &) = delete;

  const std::vector<TColumnInfo> &Columns() const { return FColumns; }
  bool Next();
  bool IsNull(int column) const;
  // Valid until the next row.
  TFieldValue Value(int column) const;

private:
  std::unique_ptr<TSqlQuery> FQuery;
  std::vector<TColumnInfo> FColumns;
  mutable std::vector<TSqlValue> FValues; // the current row's, as far as asked for
};
