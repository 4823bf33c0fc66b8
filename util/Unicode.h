// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in UTF-8, the form every value has from the database to the song, and
// what the program needs to know of its characters: decoding, letters and
// digits of every script, and letter case.

#include <string>
#include <string_view>

// Text in UTF-8. Windows-1252 text is `AnsiString` (util/Ansi.h); the two meet
// only where a song decides which of them its file is written in.
using Utf8String = std::string;

// The character starting at `at`, moving `at` past it; a malformed sequence
// counts as one U+FFFD and moves past its first byte only.
char32_t NextCharacter(std::string_view utf8, std::size_t &at);
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(Utf8String &utf8, char32_t c);
// The longest start of the text of at most `maxBytes` bytes that ends at a
// character boundary.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes);
// The text with each malformed sequence as U+FFFD.
Utf8String WellFormedUtf8(std::string_view utf8);

// Unicode's general categories L (letters) and N (numbers).
bool IsLetterOrDigit(char32_t c);

// Simple case folding: one character for one, so "ß" stays "ß".
char32_t SimpleCaseFold(char32_t c);
Utf8String SimpleCaseFold(std::string_view utf8);

// Whether two texts are equal with letter case ignored, as Access compares the
// names of tables and columns.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

char32_t UpperCase(char32_t c);
char32_t LowerCase(char32_t c);
