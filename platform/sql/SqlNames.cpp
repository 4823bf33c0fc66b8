// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sql/SqlNames.h"

#include "platform/sql/AccessText.h"

std::string NameKey(std::string_view name) { return AccessUpper(name); }

bool SameName(std::string_view a, std::string_view b) { return NameKey(a) == NameKey(b); }

std::string QuotedIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"')
      quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + "\"";
}
