// SPDX-License-Identifier: GPL-3.0-or-later
#include "reader/OpenName.h"

#include <windows.h>

#include "util/ExtendedLengthPath.h"
#include "util/Utf8Path.h"

namespace {

std::wstring ShortPath(const std::wstring &path) {
  std::wstring shortPath(GetShortPathNameW(path.c_str(), nullptr, 0), L'\0');
  const DWORD length =
      shortPath.empty() ? 0 : GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
  shortPath.resize(length < shortPath.size() ? length : 0);
  return shortPath;
}

// "\\?\C:\..." as "C:\...", "\\?\UNC\server\..." as "\\server\...".
std::wstring Ordinary(const std::wstring &extended) {
  return extended.starts_with(LR"(\\?\UNC\)") ? LR"(\\)" + extended.substr(8) : extended.substr(4);
}

} // namespace

std::optional<std::string> NarrowOpenName(const std::filesystem::path &fileName) {
  const std::wstring extended = ExtendedLengthPath(fileName);
  if (!extended.starts_with(LR"(\\?\)"))
    return Utf8Of(fileName);
  const std::wstring shortPath = ShortPath(extended);
  if (shortPath.empty())
    return Utf8Of(fileName);
  const std::wstring ordinary = Ordinary(shortPath);
  if (ordinary.size() >= MAX_PATH)
    return std::nullopt;
  return Utf8Of(std::filesystem::path(ordinary));
}
