// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's --map FIELD=COLUMN arguments.

#include <optional>
#include <string>
#include <string_view>

#include "import/SongFields.h"

// Every field's command-line name, ", " between them.
std::string SongFieldNameList();

struct TColumnMapping {
  TSongField Field;
  std::string Column; // as given (UTF-8); empty unmaps the field
};

// Reads "FIELD=COLUMN"; nullopt when there is no "=" or FIELD is unknown.
std::optional<TColumnMapping> ParseColumnMapping(std::string_view argument);
