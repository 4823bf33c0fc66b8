// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values in the text format of PostgreSQL's COPY, as `tabulift-cli rows`
// prints them: tab between values, one line per row.

#include <string>
#include <string_view>

// Backslash, tab, line feed and carriage return escaped as \\ \t \n \r.
std::string CopyText(std::string_view utf8);

// How COPY writes NULL.
inline constexpr std::string_view kCopyNull = "\\N";
