// SPDX-License-Identifier: GPL-3.0-or-later
#include "ado/ADOConnection.h"

#include "ado/ConnectionString.h"

TADOConnection::TADOConnection() = default;

TADOConnection::~TADOConnection() = default;

void TADOConnection::SetConnectionString(std::string_view connectionString) {
  Close();
  FConnectionString = connectionString;
  FFileName = DataSourceOf(FConnectionString);
}

void TADOConnection::SetDatabaseFile(const std::filesystem::path &fileName) {
  Close();
  FConnectionString = JetConnectionString(fileName);
  FFileName = fileName;
}

void TADOConnection::Open() {
  if (!FDatabase)
    FDatabase = std::make_unique<TIsolatedDatabase>(FileName());
}

void TADOConnection::Close() { FDatabase.reset(); }

void TADOConnection::GetTableNames(std::vector<Utf8String> &list) {
  list = Database().TableNames();
}

void TADOConnection::GetViewNames(std::vector<Utf8String> &list) { list = Database().ViewNames(); }

std::unique_ptr<TIsolatedRows> TADOConnection::OpenRows(std::string_view tableName) const {
  return std::make_unique<TIsolatedRows>(FileName(), tableName);
}

const std::filesystem::path &TADOConnection::FileName() const {
  if (FFileName.empty())
    throw EDatabaseError("Die Verbindungszeichenfolge nennt keine Datenbankdatei (\"Data Source=\").");
  return FFileName;
}

const TIsolatedDatabase &TADOConnection::Database() {
  Open();
  return *FDatabase;
}
