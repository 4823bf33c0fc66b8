// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TADOConnection: the connection to one Access file, read-only. Opening it
// reads the names of the file's tables and views, for a caller that lists
// them; a TADOTable's rows open without that list, so reading one table
// starts one reader process, not two.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/IsolatedDatabase.h"
#include "util/Ansi.h"

class TADOConnection {
public:
  TADOConnection();
  ~TADOConnection();
  TADOConnection(const TADOConnection &) = delete;
  TADOConnection &operator=(const TADOConnection &) = delete;

  // Kept for the next open; an open connection closes first. The file is the
  // one its "Data Source=" names.
  void SetConnectionString(std::string_view connectionString);
  // The same for a database file: the connection string names it
  // (JetConnectionString), and the file is kept as given beside it, so that
  // any name the file system allows opens, ";" and "=" in it too.
  void SetDatabaseFile(const std::filesystem::path &fileName);
  const std::string &ConnectionString() const { return FConnectionString; }

  // Opens the file read-only; nothing when already open. Raises
  // EDatabaseError naming the file when it cannot.
  void Open();
  void Close();
  bool Connected() const { return FDatabase != nullptr; } // for tests: a failed open leaves it closed

  // Replaces the list's content by the names of the tables, then the views,
  // each sorted by name (system tables never); opens the connection if closed.
  void GetTableNames(std::vector<Utf8String> &list);
  // The same for the views alone, which a caller may want to tell apart.
  void GetViewNames(std::vector<Utf8String> &list);

  // The rows of a table or view, from a reader of their own. Raises
  // EDatabaseError naming the file, or the table when the file lacks it.
  std::unique_ptr<TIsolatedRows> OpenRows(std::string_view tableName) const;

private:
  // The file the connection string names; raises EDatabaseError when it names none.
  const std::filesystem::path &FileName() const;
  // The open file, opening the connection if closed.
  const TIsolatedDatabase &Database();

  std::string FConnectionString;
  std::filesystem::path FFileName;
  std::unique_ptr<TIsolatedDatabase> FDatabase;
};
