// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Ansi.h"

#include <gtest/gtest.h>
#include <ostream>
#include <type_traits>

void PrintTo(const AnsiString &ansi, std::ostream *out) { *out << testing::PrintToString(ansi.Bytes()); }

// Windows-1252 bytes and UTF-8 text do not pass for each other.
static_assert(!std::is_convertible_v<AnsiString, Utf8String>);
static_assert(!std::is_convertible_v<Utf8String, AnsiString>);
static_assert(!std::is_invocable_v<decltype(AnsiToUtf8), Utf8String>);
static_assert(!std::is_invocable_v<decltype(AnsiUpperCase), Utf8String>);

struct AnsiCase {
  const char *utf8;
  const char *ansi;
};

class AnsiConversion : public testing::TestWithParam<AnsiCase> {};

TEST_P(AnsiConversion, Utf8ToAnsi) { EXPECT_EQ(Utf8ToAnsi(GetParam().utf8), AnsiString(GetParam().ansi)); }

INSTANTIATE_TEST_SUITE_P(Cases, AnsiConversion, testing::Values(
  AnsiCase{"", ""},
  AnsiCase{"Plain ASCII, tab\t and DEL\x7F", "Plain ASCII, tab\t and DEL\x7F"},
  AnsiCase{"Großer Gott", "Gro\xDF" "er Gott"},
  AnsiCase{"€ – „Ehre“ …", "\x80 \x96 \x84" "Ehre\x93 \x85"},
  AnsiCase{"Café", "Caf\xE9"},
  // characters Windows-1252 lacks, from two, three and four UTF-8 bytes
  AnsiCase{"Ω ł ź 中 😀", "? ? ? ? ?"},
  // malformed UTF-8 costs one "?" per broken byte and nothing around it
  AnsiCase{"a\xFF" "b", "a?b"},
  // the five bytes Windows-1252 leaves undefined travel as C1 controls
  AnsiCase{"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"}));

TEST(Ansi, EveryByteSurvivesTheRoundTripThroughUtf8) {
  std::string bytes;
  for (int b = 1; b < 256; ++b)
    bytes.push_back(static_cast<char>(b));
  const AnsiString all(bytes);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(Utf8ToAnsiExact(AnsiToUtf8(all)), all);
}

TEST(Ansi, PlainAsciiTakesTheSameWayBack) {
  const std::string ascii = "Lobe den Herren [Refrain] #Key=G\r\n";
  EXPECT_EQ(AnsiToUtf8(AnsiString(ascii)), ascii);
  EXPECT_EQ(Utf8ToAnsi(ascii).Bytes(), ascii);
}

TEST(Ansi, MapsTheC1RangeAsWindowsDoes) {
  EXPECT_EQ(AnsiToUtf8(AnsiString("\x80")), "€");
  EXPECT_EQ(AnsiToUtf8(AnsiString("\x96")), "–");
  EXPECT_EQ(AnsiToUtf8(AnsiString("\x9F")), "Ÿ");
}

TEST(Ansi, UpperCasesLettersWithDiacriticsButNotSharpS) {
  EXPECT_EQ(AnsiUpperCase(AnsiString("\xFC" "ber \xE9\xDF\xFF\x9A" "az")),
            AnsiString("\xDC" "BER \xC9\xDF\x9F\x8A" "AZ"));
  EXPECT_EQ(AnsiUpperCase(AnsiString("\xF7")), AnsiString("\xF7")); // the division sign has no case
}
