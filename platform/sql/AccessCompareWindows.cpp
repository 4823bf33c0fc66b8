// SPDX-License-Identifier: GPL-3.0-or-later
// AccessCompare (AccessText.h) on Windows: the system's German order, letter
// case ignored and accents counted, as ICU's "de" at secondary strength on
// POSIX. Punctuation counts as a character (SORT_STRINGSORT), as in ICU.
// Windows holds "ß" and "ss" equal where ICU puts "ss" first: texts equal
// to Windows but not the same once case-folded go by their characters.
#include "platform/sql/AccessText.h"

#include <windows.h>

#include "util/Unicode.h"

namespace {

std::wstring Utf16(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

} // namespace

int AccessCompare(std::string_view a, std::string_view b) {
  const std::wstring left = Utf16(a), right = Utf16(b);
  const int result =
      CompareStringEx(L"de-DE", LINGUISTIC_IGNORECASE | SORT_STRINGSORT, left.c_str(), static_cast<int>(left.size()),
                      right.c_str(), static_cast<int>(right.size()), nullptr, nullptr, 0);
  if (result != CSTR_EQUAL)
    return result == CSTR_LESS_THAN ? -1 : 1;
  const std::u32string foldedA = DecodeUtf8(SimpleCaseFold(a)), foldedB = DecodeUtf8(SimpleCaseFold(b));
  return foldedA < foldedB ? -1 : foldedA > foldedB ? 1 : 0;
}
