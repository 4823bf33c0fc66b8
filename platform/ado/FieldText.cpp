// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ado/FieldText.h"

#include <charconv>
#include <initializer_list>

#include "platform/sql/AccessDates.h"

namespace {

// std::to_chars without a precision writes the shortest text that reads back as the same value,
// and no float or double needs anywhere near 64 characters in that form.
template <typename Number> std::string ShortestDecimal(Number value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

} // namespace

std::string FloatText(float value) { return ShortestDecimal(value); }

std::string FloatText(double value) { return ShortestDecimal(value); }

// One form of a date for tables and views alike: the engine's.
std::string DateTimeText(double accessDate) { return DateText(accessDate); }

// Each byte gives two digits, high half first, so the bytes 0x0A 0xFF give "0AFF"; the text is
// always twice as long as count.
std::string HexText(const unsigned char *bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0xF]);
  }
  return text;
}

// The first three groups reverse the stored byte order and the last two keep it: bytes 00 01 02 03
// 04 05 06 07 ... give "{03020100-0504-0706-...".
std::string GuidText(const unsigned char *bytes) {
  const auto group = [bytes](std::initializer_list<int> order) {
    std::string text;
    for (int at : order)
      text += HexText(bytes + at, 1);
    return text;
  };
  return "{" + group({3, 2, 1, 0}) + "-" + group({5, 4}) + "-" + group({7, 6}) + "-" + group({8, 9}) + "-" +
         group({10, 11, 12, 13, 14, 15}) + "}";
}
