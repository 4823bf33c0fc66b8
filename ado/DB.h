// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the data access classes share: the kinds of fields (util/FieldType.h),
// their words, a column's description, and the error they raise.

#include <stdexcept>
#include <string>
#include <string_view>

#include "util/FieldType.h"
#include "util/Unicode.h"

// A word for the kind, as the command line shows it: "text", "memo", "number", ...
std::string_view FieldTypeName(TFieldType type);

// A column of a table or view, as its rows are read.
struct TColumnInfo {
  Utf8String Name;
  TFieldType DataType;
};

// A file, table or query name as the error messages show it: in single quotes.
std::string Quoted(std::string_view name);

// Every failure of the data access classes. The message is UTF-8 text for the user.
class EDatabaseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
