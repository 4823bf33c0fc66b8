// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ExtendedLengthPath.h"

#include <windows.h>

namespace {

// CreateDirectoryW's limit: a folder leaves room for an 8.3 name in it.
constexpr std::size_t kLongestShortPath = MAX_PATH - 12 - 1;

std::wstring FullPath(const std::wstring &path) {
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length =
      full.empty() ? 0 : GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size())
    return {}; // the call itself then says what is wrong with the path
  full.resize(length);
  return full;
}

} // namespace

std::wstring ExtendedLengthPath(const std::filesystem::path &path) {
  const std::wstring &given = path.native();
  if (given.starts_with(LR"(\\?\)") || given.starts_with(LR"(\\.\)"))
    return given;
  const std::wstring full = FullPath(given);
  if (full.size() <= kLongestShortPath)
    return given;
  if (full.starts_with(LR"(\\)"))
    return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}
