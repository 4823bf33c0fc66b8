// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Unicode.h"

#include <gtest/gtest.h>

#include "util/Ansi.h"

struct CharacterCase {
  char32_t c;
  bool letterOrDigit;
  char32_t folded;
};

class Characters : public testing::TestWithParam<CharacterCase> {};

TEST_P(Characters, AreLettersOrDigitsAndFoldAsUnicodeSays) {
  EXPECT_EQ(IsLetterOrDigit(GetParam().c), GetParam().letterOrDigit);
  EXPECT_EQ(SimpleCaseFold(GetParam().c), GetParam().folded);
}

// Letters and digits here include categories No, Nl and a modifier letter; space, dash, a
// combining mark, an emoji and U+FFFD are not.
INSTANTIATE_TEST_SUITE_P(Cases, Characters, testing::Values(
  CharacterCase{U'A', true, U'a'},
  CharacterCase{U'7', true, U'7'},
  CharacterCase{U'Ж', true, U'ж'},
  CharacterCase{U'ß', true, U'ß'},      // simple folding keeps one character
  CharacterCase{U'ẞ', true, U'ß'},
  CharacterCase{U'ς', true, U'σ'},      // final sigma
  CharacterCase{U'²', true, U'²'},      // category No
  CharacterCase{U'Ⅻ', true, U'ⅻ'},      // category Nl
  CharacterCase{U'中', true, U'中'},
  CharacterCase{U'ـ', true, U'ـ'},      // Arabic tatweel: a modifier letter
  CharacterCase{U' ', false, U' '},
  CharacterCase{U'–', false, U'–'},
  CharacterCase{U'\u0301', false, U'\u0301'}, // combining acute: a mark
  CharacterCase{U'😀', false, U'😀'},
  CharacterCase{U'\uFFFD', false, U'\uFFFD'}));

TEST(Unicode, DecodesAndEncodesUtf8WithReplacementForMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("aж中😀"), U"aж中😀");
  // Each bad byte becomes one U+FFFD: a stray 0xFF, and 0xE4 because "c" does not continue it.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b\xE4" "c"), U"a\uFFFDb\uFFFDc");
  EXPECT_EQ(WellFormedUtf8("a\xC3" "b"), "a\uFFFD" "b");
  Utf8String text;
  // The literal's terminating zero is part of the range, hence the skip.
  for (const char32_t c : U"ж😀")
    if (c != 0)
      AppendUtf8(text, c);
  EXPECT_EQ(text, "ж😀");
}

TEST(Unicode, FoldsWholeTextsCharacterByCharacter) {
  EXPECT_EQ(SimpleCaseFold("Lobe Den HERREN"), "lobe den herren");
  // Simple folding maps one character to one, so "ß" stays and "STRASSE" stays distinct from
  // "straße".
  EXPECT_EQ(SimpleCaseFold("ГОСПОДЬ Über STRASSE Straße"), "господь über strasse straße");
}

// The limit counts bytes: "ж" takes two, so 3 bytes keep one letter, and the four-byte emoji
// cannot fit in 3 at all.
TEST(Unicode, PrefixesEndBetweenCharacters) {
  EXPECT_EQ(Utf8Prefix("abc", 5), "abc");
  EXPECT_EQ(Utf8Prefix("жжж", 4), "жж");
  EXPECT_EQ(Utf8Prefix("жжж", 3), "ж");
  EXPECT_EQ(Utf8Prefix("😀", 3), "");
}

struct ExactCase {
  const char *utf8;
  std::optional<AnsiString> ansi;
};

class ExactAnsi : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactAnsi, IsGivenOnlyWhenWindows1252HoldsEveryCharacter) {
  EXPECT_EQ(Utf8ToAnsiExact(GetParam().utf8), GetParam().ansi);
}

// An empty text converts to an empty string, not nullopt; U+0081 and U+009D pass as the bytes 0x81
// and 0x9D, but U+0080 fails because 0x80 already stands for "€".
INSTANTIATE_TEST_SUITE_P(Cases, ExactAnsi, testing::Values(
  ExactCase{"", AnsiString()},
  ExactCase{"Lobe den Herren", AnsiString("Lobe den Herren")},
  ExactCase{"– € „Ehre“ … Café", AnsiString("\x96 \x80 \x84" "Ehre\x93 \x85 Caf\xE9")},
  ExactCase{"\xC2\x81\xC2\x9D", AnsiString("\x81\x9D")}, // the undefined bytes travel as C1 controls
  ExactCase{"Café Ω", std::nullopt},
  ExactCase{"\xC2\x80", std::nullopt}, // a C1 control that no byte of Windows-1252 stands for
  ExactCase{"Gott 😀", std::nullopt},
  ExactCase{"a\xFF", std::nullopt}));    // malformed
