// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ColumnMapping.h"

std::string SongFieldNameList() {
  std::string list;
  for (const TSongFieldInfo &field : SongFields())
    list.append(list.empty() ? "" : ", ").append(field.CliName);
  return list;
}

std::optional<TColumnMapping> ParseColumnMapping(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  const std::optional<TSongField> field = SongFieldNamed(argument.substr(0, equals));
  if (!field)
    return std::nullopt;
  return TColumnMapping{*field, std::string(argument.substr(equals + 1))};
}
