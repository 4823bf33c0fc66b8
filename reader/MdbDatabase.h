// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Access file as libmdb reads it, in the terms the data set needs: the names
// of its tables and views, and the rows of one of them with each value typed.
// Nothing of libmdb shows here; MdbDatabase.cpp is the one place that talks to it.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "ado/DB.h"
#include "ado/FieldValue.h"
#include "util/Ansi.h"
#include "util/Unicode.h"

class TMdbRows;

class TMdbDatabase {
public:
  // Opens the file read-only. Raises EDatabaseError naming the file when it is
  // missing, unreadable or not an Access database.
  explicit TMdbDatabase(const std::filesystem::path &fileName);
  ~TMdbDatabase();
  TMdbDatabase(const TMdbDatabase &) = delete;
  TMdbDatabase &operator=(const TMdbDatabase &) = delete;

  // The user tables, then the views (saved select queries without parameters),
  // each sorted by name; no system, hidden ("~") or linked tables.
  std::vector<Utf8String> TableNames() const;

  // The rows of the table or view of that name (letter case ignored), read
  // from its first row on. Raises EDatabaseError naming the table when there is
  // none of that name, and naming the view when it cannot run.
  std::unique_ptr<TMdbRows> OpenRows(std::string_view tableName) const;

  // Whether a user table of that name exists (letter case ignored).
  bool HasTable(std::string_view tableName) const;

  // The Access SQL of the saved select query of that UTF-8 name (letter case
  // ignored); empty when there is none. Raises EDatabaseError for any other
  // query: a parameter query with Jet's message for a missing parameter.
  std::string QuerySql(std::string_view utf8Name) const;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// A forward-only reader; it keeps its own handle on the file, so it stays
// readable when the database object that opened it is gone.
class TMdbRows {
public:
  struct Impl;
  explicit TMdbRows(std::unique_ptr<Impl> impl);
  ~TMdbRows();
  TMdbRows(const TMdbRows &) = delete;
  TMdbRows &operator=(const TMdbRows &) = delete;

  const std::vector<TColumnInfo> &Columns() const;

  // How many rows a table holds; -1 for a view, whose count is known only once read.
  int RowCount() const;

  // Moves to the next row (the first one on the first call), in Access's
  // order; false past the last. A table whose definition counts other rows
  // than were read raises, past the last row read, EDatabaseError naming the
  // table, the file and both counts; one with two data pages alike byte for
  // byte (one written over the other) names the table, the file and the pages.
  bool Next();

  // The value of a column of the current row; a text or binary value is valid
  // until the next row.
  TFieldValue Value(int column) const;
  bool IsNull(int column) const;

private:
  std::unique_ptr<Impl> d;
};
