// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ado/ViewRows.h"

#include <charconv>
#include <cmath>

#include "platform/ado/FieldText.h"
#include "platform/sql/AccessDates.h"
#include "platform/sql/NumberText.h"
#include "platform/sql/SqlEngine.h"

namespace {

// Exact decimals (ftBCD) enter the engine as doubles. ftUnknown gives TSqlType::Unknown, which
// FieldTypeOf turns back into text.
TSqlType SqlTypeOf(TFieldType type) {
  switch (type) {
  case TFieldType::ftBoolean: return TSqlType::Boolean;
  case TFieldType::ftInteger: return TSqlType::Integer;
  case TFieldType::ftFloat:
  case TFieldType::ftBCD: return TSqlType::Float;
  case TFieldType::ftCurrency: return TSqlType::Currency;
  case TFieldType::ftDateTime: return TSqlType::DateTime;
  case TFieldType::ftString: return TSqlType::Text;
  case TFieldType::ftMemo: return TSqlType::Memo;
  case TFieldType::ftGuid: return TSqlType::Guid;
  case TFieldType::ftBytes: return TSqlType::Bytes;
  case TFieldType::ftBlob: return TSqlType::Blob;
  case TFieldType::ftUnknown: break;
  }
  return TSqlType::Unknown;
}

// A column whose kind the engine cannot tell (a NULL constant, text plus a
// number) shows as text.
TFieldType FieldTypeOf(TSqlType type) {
  // TSqlType::Text has no case of its own and reaches ftString through the default.
  switch (type) {
  case TSqlType::Boolean: return TFieldType::ftBoolean;
  case TSqlType::Integer: return TFieldType::ftInteger;
  case TSqlType::Float: return TFieldType::ftFloat;
  case TSqlType::Currency: return TFieldType::ftCurrency;
  case TSqlType::DateTime: return TFieldType::ftDateTime;
  case TSqlType::Memo: return TFieldType::ftMemo;
  case TSqlType::Guid: return TFieldType::ftGuid;
  case TSqlType::Bytes: return TFieldType::ftBytes;
  case TSqlType::Blob: return TFieldType::ftBlob;
  default: return TFieldType::ftString;
  }
}

// The whole text must be consumed: "12" parses, but " 12", "12.5" as long long, and any value that
// overflows give nullopt.
template <typename Number> std::optional<Number> Parsed(std::string_view text) {
  Number number{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    return std::nullopt;
  return number;
}

// A table's value back in the engine's terms, from the text its kind gives.
TSqlValue EngineValue(const Utf8String &text, TFieldType type) {
  // Any boolean text other than "True" counts as false, and true enters the engine as -1. A number
  // or date that fails to parse goes in as its text. A date tries the date form first, then a
  // plain number.
  switch (type) {
  case TFieldType::ftBoolean: return text == "True" ? -1LL : 0LL;
  case TFieldType::ftInteger:
    if (const auto number = Parsed<long long>(text))
      return *number;
    break;
  case TFieldType::ftFloat:
  case TFieldType::ftCurrency:
  case TFieldType::ftBCD:
    if (const auto number = Parsed<double>(text))
      return *number;
    break;
  case TFieldType::ftDateTime:
    if (const auto date = ParseDateText(text))
      return *date;
    if (const auto number = Parsed<double>(text))
      return *number;
    break;
  case TFieldType::ftBlob:
  case TFieldType::ftUnknown: return std::string(); // no text form, as in a table
  default: return text;
  }
  return text;
}

// Computed numbers to the 15 significant digits Access shows: 0.1 + 0.2 is 0.3.
std::string ComputedText(double number) {
  // If the digits do not parse, from_chars leaves rounded unchanged and the unrounded number is
  // written; otherwise 0.30000000000000004 comes out as "0.3".
  const std::string digits = SignificantDigits(number);
  double rounded = number;
  std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
  return FloatText(rounded);
}

// Text is returned as it is, whatever the column type. An integer currency gets four zero decimals
// (5 gives "5.0000"), and a NULL (monostate) gives the empty text.
Utf8String FieldValue(const TSqlValue &value, TSqlType type) {
  if (const auto *text = std::get_if<std::string>(&value))
    return *text;
  if (const auto *integer = std::get_if<long long>(&value)) {
    if (type == TSqlType::Boolean)
      return *integer ? "True" : "False";
    if (type == TSqlType::DateTime)
      return DateTimeText(static_cast<double>(*integer));
    if (type == TSqlType::Currency)
      return std::to_string(*integer) + ".0000";
    return std::to_string(*integer);
  }
  if (const auto *real = std::get_if<double>(&value)) {
    if (type == TSqlType::Boolean)
      return *real != 0 ? "True" : "False";
    if (type == TSqlType::DateTime)
      return DateTimeText(*real);
    if (type == TSqlType::Currency) {
      return FixedDecimals(*real, 4);
    }
    return ComputedText(*real);
  }
  return {};
}

// Owns the table's TMdbRows and translates the column kinds once, at construction. Value checks
// IsNull first, so a NULL reaches the engine as monostate while an empty text stays "".
class TTableReader final : public TSqlTableReader {
public:
  explicit TTableReader(std::unique_ptr<TMdbRows> rows) : FRows(std::move(rows)) {
    for (const TMdbColumn &column : FRows->Columns())
      FColumns.push_back({column.Name, SqlTypeOf(column.DataType)});
  }
  const std::vector<TSqlColumn> &Columns() const override { return FColumns; }
  bool Next() override { return FRows->Next(); }
  TSqlValue Value(int column) const override {
    if (FRows->IsNull(column))
      return std::monostate{};
    return EngineValue(FRows->Value(column), FRows->Columns()[static_cast<std::size_t>(column)].DataType);
  }

private:
  std::unique_ptr<TMdbRows> FRows;
  std::vector<TSqlColumn> FColumns;
};

// Holds only a reference, so the TMdbDatabase must outlive every use of the catalog.
class TDatabaseCatalog final : public TSqlCatalog {
public:
  explicit TDatabaseCatalog(const TMdbDatabase &database) : FDatabase(database) {}

  std::string QuerySql(std::string_view name) override { return FDatabase.QuerySql(name); }

  // Only user tables open here, because HasTable matches no view or query; any other name gives
  // null.
  std::unique_ptr<TSqlTableReader> OpenTable(std::string_view name) override {
    if (!FDatabase.HasTable(name))
      return nullptr;
    return std::make_unique<TTableReader>(FDatabase.OpenRows(name));
  }

private:
  const TMdbDatabase &FDatabase;
};

} // namespace

std::unique_ptr<TSqlCatalog> DatabaseCatalog(const TMdbDatabase &database) {
  return std::make_unique<TDatabaseCatalog>(database);
}

TViewRows::TViewRows(const TMdbDatabase &database, std::string_view viewName)
    : TViewRows(*DatabaseCatalog(database), viewName) {}

// Errors from the engine are rethrown as EDatabaseError with the same message, so callers handle a
// single error type; Next does the same.
TViewRows::TViewRows(TSqlCatalog &catalog, std::string_view viewName) {
  try {
    FQuery = std::make_unique<TSqlQuery>(catalog, viewName);
  } catch (const ESqlError &error) {
    throw EDatabaseError(error.what());
  }
  for (const TSqlColumn &column : FQuery->Columns())
    FColumns.push_back({column.Name, FieldTypeOf(column.Type)});
}

TViewRows::~TViewRows() = default;

bool TViewRows::Next() {
  try {
    return FQuery->Next();
  } catch (const ESqlError &error) {
    throw EDatabaseError(error.what());
  }
}

// A NULL is the monostate alternative; an empty text is not NULL.
bool TViewRows::IsNull(int column) const { return std::holds_alternative<std::monostate>(FQuery->Value(column)); }

// The column's engine type picks the text form, for example "True" rather than "-1" for a boolean.
// at() throws std::out_of_range for a column outside the view.
Utf8String TViewRows::Value(int column) const {
  return FieldValue(FQuery->Value(column), FQuery->Columns().at(static_cast<std::size_t>(column)).Type);
}
