// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the SQL engine shares with its callers: the kind of a column, a column,
// and the error it raises. Nothing here knows Access files or SQLite.

#include <stdexcept>
#include <string>

// The kind of a value as Access types it; a query's output column gets one so
// that it reads as a table's column of that kind would.
enum class TSqlType { Unknown, Boolean, Integer, Float, Currency, DateTime, Text, Memo, Guid, Bytes, Blob };

struct TSqlColumn {
  std::string Name; // UTF-8
  TSqlType Type = TSqlType::Unknown;
};

inline bool IsTextType(TSqlType type) { return type == TSqlType::Text || type == TSqlType::Memo; }

inline bool IsNumberType(TSqlType type) {
  return type == TSqlType::Boolean || type == TSqlType::Integer || type == TSqlType::Float ||
         type == TSqlType::Currency || type == TSqlType::DateTime;
}

// Every failure of the engine; the message is German UTF-8 text for the user.
class ESqlError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Jet's own words for a name it cannot resolve: it takes it for a parameter.
inline constexpr const char *kMissingParameter =
    "Für mindestens einen erforderlichen Parameter wurde kein Wert angegeben.";
