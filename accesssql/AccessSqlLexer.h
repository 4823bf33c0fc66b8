// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits Access SQL into tokens: words, [bracketed names], numbers, "text" and
// 'text', #date# literals and operators.

#include <string>
#include <string_view>
#include <vector>

struct TSqlToken {
  enum class Kind { Word, Name, Number, Text, Date, Symbol, End };
  Kind Type = Kind::End;
  std::string Text; // a word or symbol as written, a name without brackets, a text without quotes

  // A word (never a bracketed name) that is this keyword, letter case ignored.
  bool Is(std::string_view keyword) const;
  bool IsSymbol(std::string_view symbol) const { return Type == Kind::Symbol && Text == symbol; }
};

// Raises ESqlError (naming `queryName`) for an unclosed quote, bracket or date.
std::vector<TSqlToken> TokenizeAccessSql(std::string_view sql, std::string_view queryName);
