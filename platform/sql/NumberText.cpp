// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sql/NumberText.h"

#include <charconv>

namespace {

// Room for the largest double written out in full.
constexpr int kRoom = 400;

std::string Written(double value, std::chars_format format, int precision) {
  char text[kRoom];
  const auto result = std::to_chars(text, text + kRoom, value, format, precision);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

} // namespace

std::string SignificantDigits(double value, int digits) { return Written(value, std::chars_format::general, digits); }

std::string FixedDecimals(double value, int decimals) { return Written(value, std::chars_format::fixed, decimals); }
