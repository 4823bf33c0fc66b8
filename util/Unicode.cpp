// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Unicode.h"

#include <algorithm>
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

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();)
    out.push_back(NextCharacter(utf8, at));
  return out;
}

void AppendUtf8(Utf8String &utf8, char32_t c) {
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
  utf8.append(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes)
    return utf8;
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) // a continuation byte
    --end;
  return utf8.substr(0, end);
}

Utf8String WellFormedUtf8(std::string_view utf8) {
  Utf8String out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();)
    AppendUtf8(out, NextCharacter(utf8, at));
  return out;
}

bool IsLetterOrDigit(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

char32_t SimpleCaseFold(char32_t c) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

Utf8String SimpleCaseFold(std::string_view utf8) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  Utf8String folded;
  folded.reserve(utf8.size());
  if (ascii) { // most names: no decoding needed
    for (const char c : utf8)
      folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
    return folded;
  }
  for (std::size_t at = 0; at < utf8.size();)
    AppendUtf8(folded, SimpleCaseFold(NextCharacter(utf8, at)));
  return folded;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || SimpleCaseFold(a) == SimpleCaseFold(b);
}

char32_t UpperCase(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

char32_t LowerCase(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
