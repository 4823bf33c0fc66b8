// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the SQL engine shares with its callers: a column (its kind is the
// program's TFieldType), and the error it raises. Nothing here knows Access
// files or SQLite.

#include <stdexcept>
#include <string>

#include "util/FieldType.h"

struct TSqlColumn {
  std::string Name; // UTF-8
  TFieldType Type = TFieldType::ftUnknown;
  // An amount held exactly, as an integer of ten-thousandths: a table's
  // currency column, and a query's column that passes one on unchanged. A
  // Double has too few digits for the largest amounts.
  bool TenThousandths = false;
};

// Every failure of the engine; the message is German UTF-8 text for the user.
class ESqlError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Jet's own words for a name it cannot resolve: it takes it for a parameter.
inline constexpr const char *kMissingParameter =
    "Für mindestens einen erforderlichen Parameter wurde kein Wert angegeben.";
