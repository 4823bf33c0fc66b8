// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/ViewRows.h"

#include <charconv>

#include "ado/FieldText.h"
#include "util/NumberText.h"
#include "accesssql/SqlEngine.h"

namespace {

// Computed numbers to the 15 significant digits Access shows: 0.1 + 0.2 is 0.3.
// Yes/No, dates and amounts keep the number: their text rounds it itself.
double Shown(double number, TFieldType type) {
  if (type == TFieldType::ftBoolean || type == TFieldType::ftDateTime || type == TFieldType::ftCurrency)
    return number;
  const std::string digits = SignificantDigits(number);
  double rounded = number;
  std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
  return rounded;
}

// A table's value in the engine's terms: an amount as its ten-thousandths
// (TSqlColumn::TenThousandths); a decimal (up to 28 digits) as a Double, as
// the engine computes with it.
TSqlValue EngineValue(const TFieldValue &value, TFieldType type) {
  switch (value.Kind) {
  case TFieldValue::TKind::Null: return std::monostate{};
  case TFieldValue::TKind::Integer: return value.Integer;
  case TFieldValue::TKind::Currency: return value.Integer;
  case TFieldValue::TKind::Double:
  case TFieldValue::TKind::Date: return value.Real;
  case TFieldValue::TKind::Text:
    if (type == TFieldType::ftBCD) {
      double number = 0;
      const auto [end, error] = std::from_chars(value.Bytes.data(), value.Bytes.data() + value.Bytes.size(), number);
      if (error == std::errc() && end == value.Bytes.data() + value.Bytes.size())
        return number;
    }
    return std::string(value.Bytes);
  case TFieldValue::TKind::Binary: break;
  }
  std::string text; // a GUID or bytes compare as the text they show
  return std::string(FieldText(value, type, text));
}

class TTableReader final : public TSqlTableReader {
public:
  explicit TTableReader(std::unique_ptr<TMdbRows> rows) : FRows(std::move(rows)) {
    for (const TColumnInfo &column : FRows->Columns()) // the engine computes with a decimal as with a Double
      FColumns.push_back({column.Name, column.DataType == TFieldType::ftBCD ? TFieldType::ftFloat : column.DataType,
                          column.DataType == TFieldType::ftCurrency});
  }
  const std::vector<TSqlColumn> &Columns() const override { return FColumns; }
  bool Next() override { return FRows->Next(); }
  TSqlValue Value(int column) const override {
    return EngineValue(FRows->Value(column), FRows->Columns()[static_cast<std::size_t>(column)].DataType);
  }

private:
  std::unique_ptr<TMdbRows> FRows;
  std::vector<TSqlColumn> FColumns;
};

class TDatabaseCatalog final : public TSqlCatalog {
public:
  explicit TDatabaseCatalog(const TMdbDatabase &database) : FDatabase(database) {}

  std::string QuerySql(std::string_view name) override { return FDatabase.QuerySql(name); }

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

TViewRows::TViewRows(TSqlCatalog &catalog, std::string_view viewName) {
  try {
    FQuery = std::make_unique<TSqlQuery>(catalog, viewName);
  } catch (const ESqlError &error) {
    throw EDatabaseError(error.what());
  }
  for (const TSqlColumn &column : FQuery->Columns()) // a kind the engine cannot tell shows as text
    FColumns.push_back({column.Name, column.Type == TFieldType::ftUnknown ? TFieldType::ftString : column.Type});
  FValues.resize(FColumns.size());
}

TViewRows::~TViewRows() = default;

bool TViewRows::Next() {
  try {
    return FQuery->Next();
  } catch (const ESqlError &error) {
    throw EDatabaseError(error.what());
  }
}

bool TViewRows::IsNull(int column) const { return std::holds_alternative<std::monostate>(FQuery->Value(column)); }

TFieldValue TViewRows::Value(int column) const {
  TSqlValue &value = FValues.at(static_cast<std::size_t>(column));
  value = FQuery->Value(column);
  if (const auto *integer = std::get_if<long long>(&value))
    return FQuery->Columns()[static_cast<std::size_t>(column)].TenThousandths ? TFieldValue::Currency(*integer)
                                                                              : TFieldValue::Whole(*integer);
  if (const auto *real = std::get_if<double>(&value))
    return TFieldValue::Double(Shown(*real, FColumns[static_cast<std::size_t>(column)].DataType));
  if (const auto *text = std::get_if<std::string>(&value))
    return TFieldValue::Text(*text);
  return TFieldValue::Null();
}
