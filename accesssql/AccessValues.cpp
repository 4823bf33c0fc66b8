// SPDX-License-Identifier: GPL-3.0-or-later
#include "accesssql/AccessValues.h"

#include <cmath>
#include <optional>

#include "util/NumberText.h"
#include "accesssql/SqlTypes.h"

bool IsNull(sqlite3_value *value) { return sqlite3_value_type(value) == SQLITE_NULL; }

bool AnyNull(int count, TArgs args) {
  for (int i = 0; i < count; ++i)
    if (IsNull(args[i]))
      return true;
  return false;
}

std::string_view RawText(sqlite3_value *value) {
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))) : std::string_view();
}

std::string Text(sqlite3_value *value) {
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(value));
  case SQLITE_FLOAT: return GermanNumberText(sqlite3_value_double(value));
  case SQLITE_NULL: return {};
  default: return std::string(RawText(value));
  }
}

bool IsNumber(sqlite3_value *value) {
  return sqlite3_value_type(value) == SQLITE_INTEGER || sqlite3_value_type(value) == SQLITE_FLOAT;
}

double Number(sqlite3_value *value) {
  switch (sqlite3_value_type(value)) {
  case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(value));
  case SQLITE_FLOAT: return sqlite3_value_double(value);
  case SQLITE_NULL: throw EAccessError(kInvalidNull);
  default:
    if (const std::optional<double> number = ParseGermanNumber(RawText(value)))
      return *number;
    throw EAccessError(kMismatch);
  }
}

long long WholeNumber(sqlite3_value *value) { return std::llround(std::nearbyint(Number(value))); }

double DateOf(sqlite3_value *value) {
  if (sqlite3_value_type(value) == SQLITE_TEXT)
    if (const std::optional<double> date = ParseGermanDate(RawText(value)))
      return *date;
  return Number(value);
}

TAccessDateParts PartsOfDate(double date) {
  const std::optional<TAccessDateParts> parts = AccessDateParts(date);
  if (!parts)
    throw EAccessError(kInvalidArgument);
  return *parts;
}

TAccessDateParts PartsOf(sqlite3_value *value) { return PartsOfDate(DateOf(value)); }

void ResultText(sqlite3_context *context, const std::string &text) {
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context *context, double value) {
  if (value == std::trunc(value) && std::fabs(value) < 9e15)
    sqlite3_result_int64(context, static_cast<long long>(value));
  else
    sqlite3_result_double(context, value);
}

std::size_t Count(sqlite3_value *value) {
  const double number = Number(value);
  if (number < 0)
    throw EAccessError(kInvalidArgument);
  return static_cast<std::size_t>(std::nearbyint(number));
}

void CheckRegistration(int result) {
  if (result != SQLITE_OK)
    throw ESqlError("Die Funktionen von Access lassen sich in SQLite nicht einrichten (Fehler " +
                    std::to_string(result) + ").");
}
