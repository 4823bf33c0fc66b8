// SPDX-License-Identifier: GPL-3.0-or-later
#include "accesssql/SqlNames.h"

#include "accesssql/AccessText.h"

std::string NameKey(std::string_view name) { return AccessUpper(name); }

bool SameName(std::string_view a, std::string_view b) { return NameKey(a) == NameKey(b); }

std::string SqlQuoted(std::string_view text, char quote) {
  std::string quoted(1, quote);
  for (char c : text) {
    if (c == quote)
      quoted.push_back(quote);
    quoted.push_back(c);
  }
  return quoted + quote;
}
