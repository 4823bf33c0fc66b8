// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a saved Access query with SQLite: its Access SQL is translated, the
// tables it reads (directly or through the queries it reads) are loaded into
// an in-memory SQLite database, the queries it reads become SQLite views, and
// its rows are stepped through one by one.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "accesssql/SqlTypes.h"

// NULL, an integer, a real or a UTF-8 text.
using TSqlValue = std::variant<std::monostate, long long, double, std::string>;

// The rows of one table, as the engine loads them; a column of exact amounts
// (TSqlColumn::TenThousandths) gives integers of ten-thousandths.
class TSqlTableReader {
public:
  virtual ~TSqlTableReader() = default;
  virtual const std::vector<TSqlColumn> &Columns() const = 0;
  virtual bool Next() = 0;
  virtual TSqlValue Value(int column) const = 0;
};

// What the database holds, as the engine asks for it.
class TSqlCatalog {
public:
  virtual ~TSqlCatalog() = default;
  // The Access SQL of the saved query of that name (letter case ignored), or
  // empty when there is none. Raises ESqlError for a query that cannot be read.
  virtual std::string QuerySql(std::string_view name) = 0;
  // The table of that name, or nullptr when there is none.
  virtual std::unique_ptr<TSqlTableReader> OpenTable(std::string_view name) = 0;
};

class TSqlQuery {
public:
  // Translates and prepares the query, loading what it reads. Raises
  // ESqlError naming the query when it cannot run.
  TSqlQuery(TSqlCatalog &catalog, std::string_view queryName);
  ~TSqlQuery();
  TSqlQuery(const TSqlQuery &) = delete;
  TSqlQuery &operator=(const TSqlQuery &) = delete;

  const std::vector<TSqlColumn> &Columns() const;
  // Moves to the next row (the first one on the first call); false past the last.
  bool Next();
  TSqlValue Value(int column) const;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};
