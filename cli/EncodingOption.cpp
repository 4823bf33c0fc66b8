// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EncodingOption.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, TSongEncoding>, 3> kEncodings = {{
    {"auto", TSongEncoding::Auto},
    {"windows-1252", TSongEncoding::Windows1252},
    {"utf-8", TSongEncoding::Utf8},
}};

} // namespace

std::string SongEncodingNameList() {
  std::string list;
  for (const auto &[name, encoding] : kEncodings)
    list.append(list.empty() ? "" : ", ").append(name);
  return list;
}

std::optional<TSongEncoding> ParseSongEncoding(std::string_view argument) {
  for (const auto &[name, encoding] : kEncodings)
    if (name == argument)
      return encoding;
  return std::nullopt;
}
