// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Format's number patterns as a German Windows applies them: "0" a digit or
// zero, "#" a digit or nothing, "." the decimal comma, "," thousands points
// (right before the decimal point: thousands dropped), "%" a percentage,
// "E+00" an exponent, "\x" and "text" literal, any other character as written
// ("#,##0.00 €"). Up to four sections: positive; negative; zero; (Null).

#include <optional>
#include <string>
#include <string_view>

std::string FormatNumberPattern(double number, std::string_view pattern);

// The literal text of a pattern's fourth section, which stands for Null;
// nullopt for a pattern without one.
std::optional<std::string> NullSectionText(std::string_view pattern);

// Whether a pattern formats numbers: one with "0" or "#" outside its literals.
bool IsNumberPattern(std::string_view pattern);
