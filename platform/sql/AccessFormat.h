// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Access's Format for the common patterns. Named formats follow a German
// Access ("Short Date" is 31.12.1999); in patterns, "." and "," stand as
// written, so that the result does not change with the machine's locale.

#include <string>
#include <string_view>

// Dates: "Short Date", "Medium Date", "Long Date", "General Date", "Short Time",
// "Medium Time", "Long Time", or a pattern of yyyy yy q mmmm mmm mm m dddd ddd
// dd d hh h nn n ss s AM/PM, "\x" and "text" literals.
std::string FormatDate(double date, std::string_view pattern);

// Numbers: "General Number", "Fixed", "Standard", "Percent", "Yes/No",
// "True/False", "On/Off", or a pattern like "0", "0.00", "#,##0.0", "0%".
std::string FormatNumber(double number, std::string_view pattern);

// Texts: ">" upper case, "<" lower case; any other pattern leaves them.
std::string FormatText(std::string_view text, std::string_view pattern);
