// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the characters' properties in Unicode.h, where the POSIX
// side asks ICU (UnicodeIcu.cpp): tables written at build time from the host's
// ICU (cmake/windows/unicode-tables.cpp), so that both builds name files alike,
// and UTF-8 decoded as ICU's U8_NEXT decodes it.
#include "util/Unicode.h"

#include <algorithm>
#include <iterator>

namespace {

struct TCharacterRange {
  char32_t First, Last;
};
struct TCharacterMapping {
  char32_t From, To;
};

#include "UnicodeTables.inc"

template <std::size_t N> char32_t Mapped(const TCharacterMapping (&table)[N], char32_t c) {
  const auto found = std::lower_bound(std::begin(table), std::end(table), c,
                                      [](const TCharacterMapping &entry, char32_t key) { return entry.From < key; });
  return found != std::end(table) && found->From == c ? found->To : c;
}

constexpr char32_t kReplacement = U'\uFFFD';

} // namespace

// A malformed sequence gives one U+FFFD for its longest beginning that could
// still have become a character (Unicode's advice, and ICU's way).
char32_t NextCharacter(std::string_view utf8, std::size_t &at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80)
    return lead;
  int following;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF; // what the next byte may be
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    c = lead & 0x0F;
    low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    c = lead & 0x07;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
  } else {
    return kReplacement;
  }
  for (; following > 0; --following) {
    if (at >= utf8.size())
      return kReplacement;
    const auto next = static_cast<unsigned char>(utf8[at]);
    if (next < low || next > high)
      return kReplacement;
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (next & 0x3F);
    ++at;
  }
  return c;
}

void AppendUtf8(Utf8String &utf8, char32_t c) {
  if (c < 0x80) {
    utf8.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
    utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
    utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
    utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool IsLetterOrDigit(char32_t c) {
  const auto found = std::upper_bound(std::begin(kLettersAndDigits), std::end(kLettersAndDigits), c,
                                      [](char32_t key, const TCharacterRange &range) { return key < range.First; });
  return found != std::begin(kLettersAndDigits) && c <= std::prev(found)->Last;
}

char32_t SimpleCaseFold(char32_t c) { return Mapped(kCaseFolding, c); }

char32_t UpperCase(char32_t c) { return Mapped(kUpperCase, c); }

char32_t LowerCase(char32_t c) { return Mapped(kLowerCase, c); }
