// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ado/ADOConnection.h"

#include "platform/ado/ConnectionString.h"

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
  if (FDatabase)
    return;
  if (FFileName.empty())
    throw EDatabaseError("Die Verbindungszeichenfolge nennt keine Datenbankdatei (\"Data Source=\").");
  FDatabase = std::make_unique<TIsolatedDatabase>(FFileName);
}

void TADOConnection::Close() { FDatabase.reset(); }

void TADOConnection::GetTableNames(std::vector<Utf8String> &list) {
  list = Database().TableNames();
}

void TADOConnection::GetViewNames(std::vector<Utf8String> &list) { list = Database().ViewNames(); }

const TIsolatedDatabase &TADOConnection::Database() {
  Open();
  return *FDatabase;
}
