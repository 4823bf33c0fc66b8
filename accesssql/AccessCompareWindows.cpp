// SPDX-License-Identifier: GPL-3.0-or-later
// AccessCompare (AccessText.h) on Windows: the system's German order with
// letter case ignored and accents counted, as ICU's "de" at secondary strength
// on POSIX. Windows holds "ß" and "ss" equal, and its word sort (no
// SORT_STRINGSORT) counts an apostrophe or a hyphen only between texts
// otherwise equal, as Access does.
#include "accesssql/AccessText.h"

#include <windows.h>

namespace {

std::wstring Utf16(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

} // namespace

int AccessCompare(std::string_view a, std::string_view b) {
  const std::wstring left = Utf16(WithoutTrailingBlanks(a)), right = Utf16(WithoutTrailingBlanks(b));
  const int result = CompareStringEx(L"de-DE", LINGUISTIC_IGNORECASE, left.c_str(), static_cast<int>(left.size()),
                                     right.c_str(), static_cast<int>(right.size()), nullptr, nullptr, 0);
  return result == CSTR_LESS_THAN ? -1 : result == CSTR_EQUAL ? 0 : 1;
}
