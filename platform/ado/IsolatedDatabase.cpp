// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ado/IsolatedDatabase.h"

#include <algorithm>
#include <charconv>

#include "util/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

// The jobs, as their first argument names them.
constexpr std::string_view kTableNames = "tables"; // then the file; answered by the names, then how many are tables
constexpr std::string_view kRows = "rows";         // then the file and the table

// What a reader may allocate: whole values of the file, several times over as
// they are converted, and libmdb's own buffers besides.
TReaderLimits LimitsFor(const fs::path &fileName) {
  std::error_code unknown;
  const std::uintmax_t size = fs::file_size(fileName, unknown);
  TReaderLimits limits;
  limits.Memory = (std::size_t{1} << 30) + 8 * static_cast<std::size_t>(unknown ? 0 : size);
  return limits;
}

int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The first message of a rows job: the row count, then each column's name
// and kind.
TReaderMessage RowsHeader(const TMdbRows &rows) {
  TReaderMessage header{std::to_string(rows.RowCount())};
  for (const TMdbColumn &column : rows.Columns()) {
    header.push_back(column.Name);
    header.push_back(std::to_string(static_cast<int>(column.DataType)));
  }
  return header;
}

void SendRows(const fs::path &fileName, const Utf8String &tableName, TReaderChannel &channel) {
  const TMdbDatabase database(fileName);
  const std::unique_ptr<TMdbRows> rows = database.OpenRows(tableName);
  channel.Send(RowsHeader(*rows));
  const int columns = static_cast<int>(rows->Columns().size());
  TReaderMessage row(static_cast<std::size_t>(columns) + 1);
  std::string &nulls = row.back();
  nulls.resize(static_cast<std::size_t>(columns));
  while (rows->Next()) {
    for (int i = 0; i < columns; ++i) {
      row[static_cast<std::size_t>(i)] = rows->Value(i);
      nulls[static_cast<std::size_t>(i)] = rows->IsNull(i) ? 1 : 0;
    }
    channel.Send(row);
  }
}

} // namespace

void RunReaderJob(TReaderChannel &channel, const std::vector<std::string> &arguments) {
  if (arguments.size() == 2 && arguments[0] == kTableNames) {
    const TMdbDatabase database(Utf8Path(arguments[1]));
    const std::vector<Utf8String> names = database.TableNames();
    channel.Send(names);
    const auto tables = std::count_if(names.begin(), names.end(),
                                      [&database](const Utf8String &name) { return database.HasTable(name); });
    channel.Send({std::to_string(tables)});
  } else if (arguments.size() == 3 && arguments[0] == kRows)
    SendRows(Utf8Path(arguments[1]), arguments[2], channel);
  else
    throw std::invalid_argument("no such job");
}

TIsolatedDatabase::TIsolatedDatabase(const fs::path &fileName) {
  TReaderProcess reader("Die Datei " + Quoted(Utf8Of(fileName)), {std::string(kTableNames), Utf8Of(fileName)},
                        LimitsFor(fileName));
  if (std::optional<TReaderMessage> names = reader.Receive())
    FTableNames = std::move(*names);
  const std::optional<TReaderMessage> tables = reader.Receive();
  FTableCount = tables && !tables->empty() ? static_cast<std::size_t>(Number(tables->front())) : FTableNames.size();
  FTableCount = std::min(FTableCount, FTableNames.size());
}

std::vector<Utf8String> TIsolatedDatabase::ViewNames() const {
  return {FTableNames.begin() + static_cast<std::ptrdiff_t>(FTableCount), FTableNames.end()};
}

TIsolatedRows::TIsolatedRows(const fs::path &fileName, std::string_view tableName)
    : FReader("Die Tabelle " + Quoted(tableName) + " in " + Quoted(Utf8Of(fileName)),
              {std::string(kRows), Utf8Of(fileName), std::string(tableName)}, LimitsFor(fileName)) {
  const std::optional<TReaderMessage> header = FReader.Receive();
  if (!header || header->empty())
    throw EDatabaseError("Die Tabelle " + Quoted(tableName) + " in " + Quoted(Utf8Of(fileName)) +
                         " kann nicht gelesen werden.");
  FRowCount = Number(header->front());
  for (std::size_t i = 1; i + 1 < header->size(); i += 2)
    FColumns.push_back({(*header)[i], static_cast<TFieldType>(Number((*header)[i + 1]))});
}

bool TIsolatedRows::Next() {
  if (!FReader.Receive(FRow))
    return false;
  if (FRow.size() != FColumns.size() + 1 || FRow.back().size() != FColumns.size())
    throw EDatabaseError("Die Tabelle kann nicht gelesen werden: eine Zeile kam ohne alle ihre Werte.");
  return true;
}

std::size_t TIsolatedRows::CheckedColumn(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= FColumns.size())
    throw EDatabaseError("Die Tabelle hat keine Spalte " + std::to_string(column) + ".");
  return static_cast<std::size_t>(column);
}
