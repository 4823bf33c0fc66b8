// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of Unicode.h that are the same on every system; the characters
// themselves are UnicodeIcu.cpp's (POSIX) or UnicodeWindows.cpp's.
#include "util/Unicode.h"


std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();)
    out.push_back(NextCharacter(utf8, at));
  return out;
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

Utf8String SimpleCaseFold(std::string_view utf8) {
  Utf8String folded;
  folded.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    if (const char c = utf8[at]; static_cast<unsigned char>(c) < 0x80) { // most letters of a name: no decoding
      folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
      ++at;
      continue;
    }
    AppendUtf8(folded, SimpleCaseFold(NextCharacter(utf8, at)));
  }
  return folded;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || SimpleCaseFold(a) == SimpleCaseFold(b);
}
