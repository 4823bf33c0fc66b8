// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252 ("ANSI"), the 8-bit text of the original and of most song
// files: conversion from and to UTF-8, the text every value travels as.

#include <optional>
#include <string>
#include <string_view>

#include "util/Unicode.h"

// Text in Windows-1252: a type of its own, so that its bytes are never taken
// for UTF-8 text (Utf8String) nor UTF-8 for them; such a mix-up does not
// compile. Made by converting (Utf8ToAnsi), or explicitly from bytes known to
// be Windows-1252.
class AnsiString {
public:
  AnsiString() = default;
  explicit AnsiString(std::string bytes) : FBytes(std::move(bytes)) {}

  const std::string &Bytes() const & { return FBytes; }
  std::string Bytes() && { return std::move(FBytes); }
  bool operator==(const AnsiString &) const = default;

private:
  std::string FBytes;
};

// Whether the text is ASCII, and so the same bytes in UTF-8 and Windows-1252.
bool IsAscii(std::string_view text);

// A character that Windows-1252 lacks becomes "?".
AnsiString Utf8ToAnsi(std::string_view utf8);
// The text in Windows-1252 when that holds every character of it (and the
// text is well-formed UTF-8), else nothing.
std::optional<AnsiString> Utf8ToAnsiExact(std::string_view utf8);

Utf8String AnsiToUtf8(const AnsiString &ansi);

// Upper-casing as the Windows-1252 locale does it (letters with diacritics
// included, "ß" has no capital form in one byte), for a byte of such text and
// for a whole text.
char AnsiUpperChar(char c);
AnsiString AnsiUpperCase(const AnsiString &s);
