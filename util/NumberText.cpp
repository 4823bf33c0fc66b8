// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

// Room for the largest double written out in full.
constexpr int kRoom = 400;

std::string Written(double value, std::chars_format format, int precision) {
  char text[kRoom];
  const auto result = std::to_chars(text, text + kRoom, value, format, precision);
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string SignificantDigits(double value, int digits) { return Written(value, std::chars_format::general, digits); }

std::string FixedDecimals(double value, int decimals) { return Written(value, std::chars_format::fixed, decimals); }

std::string RoundedDecimals(double value, int decimals) {
  if (!std::isfinite(value))
    return FixedDecimals(value, decimals);
  // "d.dddddddddddddde+XX": the 15 digits and the power of ten of the first.
  const std::string scientific = Written(std::fabs(value), std::chars_format::scientific, 14);
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, 14);
  int exponent = 0;
  const std::size_t e = scientific.find('e');
  std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                  exponent);
  // Keep the digits down to the last decimal, rounding on the first one dropped.
  const int kept = exponent + 1 + decimals;
  if (kept < 0) {
    digits.clear();
  } else if (kept < static_cast<int>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept));
    if (up) {
      int at = kept - 1;
      for (; at >= 0 && digits[static_cast<std::size_t>(at)] == '9'; --at)
        digits[static_cast<std::size_t>(at)] = '0';
      if (at >= 0)
        ++digits[static_cast<std::size_t>(at)];
      else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  // The digits from 10^exponent down to 10^-decimals, zeros where none is kept.
  std::string whole, fraction;
  const auto digitAt = [&](int power) {
    const int index = exponent - power;
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  };
  for (int power = std::max(exponent, 0); power >= 0; --power)
    whole.push_back(digitAt(power));
  for (int power = -1; power >= -decimals; --power)
    fraction.push_back(digitAt(power));
  const bool zero =
      whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

std::string GermanNumberText(double value) {
  std::string text = SignificantDigits(value == 0 ? 0.0 : value);
  for (char &c : text)
    c = c == '.' ? ',' : c == 'e' ? 'E' : c;
  return text;
}

std::optional<double> ParseGermanNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::string plain; // the number as from_chars reads it
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-')
    plain += text[i++] == '-' ? "-" : "";
  bool digits = false, comma = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      plain += text[i];
      digits = true;
    } else if (text[i] == '.' && digits && !comma) {
      continue;
    } else if (text[i] == ',' && !comma) {
      plain += '.';
      comma = true;
    } else {
      break;
    }
  }
  if (!digits)
    return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      plain += text[i++];
    if (i == text.size() || !IsDigit(text[i]))
      return std::nullopt;
    while (i < text.size() && IsDigit(text[i]))
      plain += text[i++];
  }
  if (i != text.size())
    return std::nullopt;
  double number = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), number);
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size())
    return std::nullopt;
  return number;
}
