// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ado/IsolatedDatabase.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/ado/ReadingTexts.h"
#include "util/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

// The jobs, as their first argument names them.
constexpr std::string_view kTableNames = "tables"; // then the file; answered by the names, then how many are tables
// A rows job answers with a header message, then one message per row holding one encoded value per
// column.
constexpr std::string_view kRows = "rows";         // then the file and the table

// What a reader may allocate: whole values of the file, several times over as
// they are converted, and libmdb's own buffers besides.
TReaderLimits LimitsFor(const fs::path &fileName) {
  // A size that cannot be read adds nothing, so the limit is 1 GiB plus eight times the file's
  // size: a 10 MB file allows about 1 GiB + 80 MB.
  std::error_code unknown;
  const std::uintmax_t size = fs::file_size(fileName, unknown);
  TReaderLimits limits;
  limits.Memory = (std::size_t{1} << 30) + 8 * static_cast<std::size_t>(unknown ? 0 : size);
  return limits;
}

// Text that is not a number, or that overflows an int, gives 0; parsing stops at the first
// non-digit, so "12x" gives 12.
int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The first message of a rows job: the row count, then each column's name
// and kind.
TReaderMessage RowsHeader(const TMdbRows &rows) {
  // A table of 5 rows with an integer column Id and a text column Name gives {"5", "Id", "2",
  // "Name", "7"}; a view sends -1 as its row count.
  TReaderMessage header{std::to_string(rows.RowCount())};
  for (const TMdbColumn &column : rows.Columns()) {
    header.push_back(column.Name);
    header.push_back(std::to_string(static_cast<int>(column.DataType)));
  }
  return header;
}

// A value on the pipe: its kind in a byte, then a number's 8 bytes
// (little-endian; a Double's bits), or a text's or binary value's bytes.
constexpr std::size_t kNumberSize = 8;

// The least significant byte goes first: 0x0102 gives 02 01 00 00 00 00 00 00.
void PutNumber(std::uint64_t bits, std::string &out) {
  for (std::size_t i = 0; i < kNumberSize; ++i)
    out.push_back(static_cast<char>(bits >> (8 * i) & 0xFF));
}

std::uint64_t NumberAt(std::string_view bytes) {
  std::uint64_t bits = 0;
  // On a little-endian machine the wire order is already the memory order; elsewhere the bytes are
  // reassembled from the last to the first. The view must hold at least 8 bytes, which DecodeValue
  // checks first.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, bytes.data(), kNumberSize);
  } else {
    for (std::size_t i = kNumberSize; i-- > 0;)
      bits = bits << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return bits;
}

void Encode(const TFieldValue &value, std::string &out) {
  using enum TFieldValue::TKind;
  // assign discards the previous contents, so the same row strings can be reused for every row.
  out.assign(1, static_cast<char>(value.Kind));
  switch (value.Kind) {
  case Null: break;
  case Integer:
  case Currency: PutNumber(static_cast<std::uint64_t>(value.Integer), out); break;
  case Double:
  case Date: PutNumber(std::bit_cast<std::uint64_t>(value.Real), out); break;
  case Text:
  case Binary: out.append(value.Bytes); break;
  }
}

// False for bytes that no reader sends.
bool DecodeValue(std::string_view encoded, TFieldValue &value) {
  using enum TFieldValue::TKind;
  if (encoded.empty())
    return false;
  // The kind byte is taken as it comes; a byte matching none of the kinds falls out of the switch
  // to the final false.
  value.Kind = static_cast<TFieldValue::TKind>(encoded.front());
  const std::string_view payload = encoded.substr(1);
  switch (value.Kind) {
  case Null: return payload.empty();
  case Integer:
  case Currency:
    if (payload.size() != kNumberSize)
      return false;
    value.Integer = static_cast<long long>(NumberAt(payload));
    return true;
  case Double:
  case Date:
    if (payload.size() != kNumberSize)
      return false;
    value.Real = std::bit_cast<double>(NumberAt(payload));
    return true;
  case Text:
  case Binary: value.Bytes = payload; return true;
  }
  return false;
}

// The database and its rows live only for this job. The row vector is allocated once and refilled
// in place for each row.
void SendRows(const fs::path &fileName, const Utf8String &tableName, TReaderChannel &channel) {
  const TMdbDatabase database(fileName);
  const std::unique_ptr<TMdbRows> rows = database.OpenRows(tableName);
  channel.Send(RowsHeader(*rows));
  const int columns = static_cast<int>(rows->Columns().size());
  TReaderMessage row(static_cast<std::size_t>(columns));
  while (rows->Next()) {
    for (int i = 0; i < columns; ++i)
      Encode(rows->Value(i), row[static_cast<std::size_t>(i)]);
    channel.Send(row);
  }
}

} // namespace

void RunReaderJob(TReaderChannel &channel, const std::vector<std::string> &arguments) {
  if (arguments.size() == 2 && arguments[0] == kTableNames) {
    const TMdbDatabase database(Utf8Path(arguments[1]));
    const std::vector<Utf8String> names = database.TableNames();
    channel.Send(names);
    // TableNames lists the tables, sorted, before the views, so this count also tells where the
    // views begin.
    const auto tables = std::count_if(names.begin(), names.end(),
                                      [&database](const Utf8String &name) { return database.HasTable(name); });
    channel.Send({std::to_string(tables)});
  } else if (arguments.size() == 3 && arguments[0] == kRows)
    SendRows(Utf8Path(arguments[1]), arguments[2], channel);
  else
    throw std::invalid_argument("no such job");
}

// When the names message is missing, the list stays empty. When the count is missing, every name
// counts as a table. The clamp keeps ViewNames inside the list: 5 names with a count of "7" give
// no views.
TIsolatedDatabase::TIsolatedDatabase(const fs::path &fileName) {
  TReaderProcess reader(FileSubject(Utf8Of(fileName)), {std::string(kTableNames), Utf8Of(fileName)},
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
    : FSubject(TableSubject(tableName, Utf8Of(fileName))),
      FReader(FSubject, {std::string(kRows), Utf8Of(fileName), std::string(tableName)}, LimitsFor(fileName)) {
  // A reader that sends nothing, or sends an empty header, leaves no row count and no columns, so
  // the object is not built.
  const std::optional<TReaderMessage> header = FReader.Receive();
  if (!header || header->empty())
    throw EDatabaseError(CannotRead(FSubject));
  FRowCount = Number(header->front());
  // The columns come in name and kind pairs after the row count, and a trailing name without a
  // kind is dropped: {"3", "A", "7", "B", "2"} gives A as ftString and B as ftInteger.
  for (std::size_t i = 1; i + 1 < header->size(); i += 2)
    FColumns.push_back({(*header)[i], static_cast<TFieldType>(Number((*header)[i + 1]))});
}

bool TIsolatedRows::Next() {
  // Receive returns false once the reader has no more messages, which ends the rows.
  if (!FReader.Receive(FRow))
    return false;
  // With every row as long as FColumns, the bound check in Decode against FRow also holds for
  // FColumns.
  if (FRow.size() != FColumns.size())
    throw EDatabaseError(CannotRead(FSubject, "eine Zeile kam ohne alle ihre Werte"));
  return true;
}

TFieldValue TIsolatedRows::Decode(int column) const {
  if (static_cast<std::size_t>(column) >= FRow.size()) // a negative column too
    throw EDatabaseError(FSubject + " hat keine Spalte " + std::to_string(column) + ".");
  // Each call decodes again from the stored bytes; nothing is cached.
  TFieldValue value;
  if (!DecodeValue(FRow[static_cast<std::size_t>(column)], value))
    throw EDatabaseError(CannotRead(FSubject, "ein Wert kam unlesbar an"));
  return value;
}
