// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of Unicode.h by ICU: UTF-8 decoding and encoding, letters
// and digits, letter case. UnicodeWindows.cpp is the Windows side.
#include "util/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

char32_t NextCharacter(std::string_view utf8, std::size_t &at) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(utf8.data());
  auto index = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(bytes, index, static_cast<int32_t>(utf8.size()), c);
  at = static_cast<std::size_t>(index);
  return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

void AppendUtf8(Utf8String &utf8, char32_t c) {
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
  utf8.append(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
}

bool IsLetterOrDigit(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

char32_t SimpleCaseFold(char32_t c) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

char32_t UpperCase(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

char32_t LowerCase(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
