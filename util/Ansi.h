// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252 ("ANSI"), the 8-bit text of the original and of most song
// files: conversion from and to UTF-8, the text every value travels as.

#include <optional>
#include <string>
#include <string_view>

using AnsiString = std::string;

// Whether the text is ASCII, and so the same bytes in UTF-8 and Windows-1252.
bool IsAscii(std::string_view text);

// A character that Windows-1252 lacks becomes "?".
AnsiString Utf8ToAnsi(std::string_view utf8);
// The text in Windows-1252 when that holds every character of it (and the
// text is well-formed UTF-8), else nothing.
std::optional<AnsiString> Utf8ToAnsiExact(std::string_view utf8);

std::string AnsiToUtf8(std::string_view ansi);

// Upper-casing and case-insensitive comparison as the Windows-1252 locale does them
// (letters with diacritics included, "ß" has no capital form in one byte).
char AnsiUpperChar(char c);
AnsiString AnsiUpperCase(std::string_view s);
bool AnsiSameText(std::string_view a, std::string_view b);
