// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/RunFileNames.h"

#include <gtest/gtest.h>

namespace {

// The suffixes the titles get, one after the other.
std::vector<Utf8String> SuffixesFor(const std::vector<Utf8String> &fileTitles) {
  TRunFileNames names;
  std::vector<Utf8String> suffixes;
  for (const Utf8String &title : fileTitles)
    suffixes.push_back(names.Claim(title));
  return suffixes;
}

} // namespace

TEST(RunFileNames, ATakenNameGetsTheSmallestFreeNumberFromTwo) {
  EXPECT_EQ(SuffixesFor({"Lobe den Herren", "Lobe den Herren", "Stille Nacht", "Lobe den Herren"}),
            (std::vector<Utf8String>{"", " (2)", "", " (3)"}));
}

TEST(RunFileNames, LetterCaseDoesNotMakeANameFreeAsOnWindows) {
  EXPECT_EQ(SuffixesFor({"Lobe den Herren", "LOBE DEN HERREN", "lobe den herren"}),
            (std::vector<Utf8String>{"", " (2)", " (3)"}));
}

// Letter case ignored character by character, in every script; nothing else
// makes two names one.
struct FoldCase {
  const char *name;
  std::vector<Utf8String> titles;
  std::vector<Utf8String> suffixes;
};

class RunFileNamesFolding : public testing::TestWithParam<FoldCase> {};

TEST_P(RunFileNamesFolding, IgnoresLetterCaseOnly) { EXPECT_EQ(SuffixesFor(GetParam().titles), GetParam().suffixes); }

INSTANTIATE_TEST_SUITE_P(Cases, RunFileNamesFolding, testing::Values(
  FoldCase{"Umlauts", {"Über allen", "üBER ALLEN"}, {"", " (2)"}},
  FoldCase{"SharpSHasNoCapital", {"Straße", "STRASSE"}, {"", ""}},
  FoldCase{"Cyrillic", {"Господь пастырь мой", "ГОСПОДЬ ПАСТЫРЬ МОЙ", "господь пастырь мой"}, {"", " (2)", " (3)"}},
  FoldCase{"CyrillicZhe", {"Ж", "ж"}, {"", " (2)"}},
  FoldCase{"GreekFinalSigma", {"ΚΎΡΙΟΣ", "κύριος"}, {"", " (2)"}},
  FoldCase{"AccentsCount", {"Cafe", "Café"}, {"", ""}},
  FoldCase{"LatinAndCyrillicLookAlikesDiffer", {"Co", "Со"}, {"", ""}}),
  [](const auto &info) { return info.param.name; });

// Windows opens a device for these names whatever follows the dot, so no song
// may have one, also when written on Linux: the files are copied over.
TEST(RunFileNames, WindowsDeviceNamesAreTakenFromTheStart) {
  EXPECT_EQ(SuffixesFor({"CON", "con", "Prn", "AUX", "nul", "COM1", "com9", "LPT1", "Lpt9", "CON "}),
            (std::vector<Utf8String>{" (2)", " (3)", " (2)", " (2)", " (2)", " (2)", " (2)", " (2)", " (2)", " (2)"}));
  EXPECT_EQ(SuffixesFor({"CONSOLE", "COM0", "COM10", "LPT", "NUL2", " CON", "Con Brio"}),
            (std::vector<Utf8String>(7, "")));
}

TEST(RunFileNames, ANumberedNameThatIsTakenIsPassedOver) {
  // Cut to make room for " (2)", both titles give the same numbered name.
  const Utf8String start(236, 'A');
  EXPECT_EQ(SuffixesFor({start + "B", start + "B", start + "C", start + "C"}),
            (std::vector<Utf8String>{"", " (2)", "", " (3)"}));
}

TEST(RunFileNames, TitlesThatTheLengthLimitMakesEqualCollide) {
  const Utf8String start(300, 'A');
  EXPECT_EQ(SuffixesFor({start + "x", start + "y"}), (std::vector<Utf8String>{"", " (2)"}));
}

// Enough names to fill several of the set's blocks and make its table grow.
TEST(RunFileNames, ManyNamesStayApartAndTaken) {
  TRunFileNames names;
  constexpr int kCount = 30000;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kCount; ++i)
      ASSERT_EQ(names.Claim("Lied " + std::to_string(i) + " über Gnade"), round == 0 ? "" : " (2)") << i;
  EXPECT_EQ(names.Claim("LIED 7 ÜBER GNADE"), " (3)");
}
