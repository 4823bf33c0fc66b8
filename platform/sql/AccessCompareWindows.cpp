// SPDX-License-Identifier: GPL-3.0-or-later
// AccessCompare (AccessText.h) on Windows: the system's German order, letter
// case ignored and accents counted, as ICU's "de" at secondary strength on
// POSIX. Punctuation counts as a character (SORT_STRINGSORT), as in ICU.
#include "platform/sql/AccessText.h"

#include <windows.h>

#include "util/Utf8Path.h"

int AccessCompare(std::string_view a, std::string_view b) {
  const std::wstring left = Utf8Path(a).wstring(), right = Utf8Path(b).wstring();
  const int result =
      CompareStringEx(L"de-DE", LINGUISTIC_IGNORECASE | SORT_STRINGSORT, left.c_str(), static_cast<int>(left.size()),
                      right.c_str(), static_cast<int>(right.size()), nullptr, nullptr, 0);
  return result == CSTR_LESS_THAN ? -1 : result == CSTR_GREATER_THAN ? 1 : 0;
}
