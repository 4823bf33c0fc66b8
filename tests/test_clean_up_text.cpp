// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/CreateSngUnit.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string_view>;

// Each case's name becomes the test's name; before is fed in line by line, and after is the whole
// line list expected once the text is cleaned.
struct CleanUpCase {
  const char *name;
  Lines before;
  Lines after;
};

class CleanUpText : public testing::TestWithParam<CleanUpCase> {};

// Lines are added in order and cleaned once. Every case expects the header to stay empty, so
// headings such as "[Chorus]" end up as "---" lines, not header entries.
TEST_P(CleanUpText, Cleans) {
  TSimpleSNG song;
  for (const std::string_view line : GetParam().before)
    song.AddLine(line);
  song.CleanUpText();
  EXPECT_EQ(song.Lines(), GetParam().after);
  EXPECT_TRUE(song.Header().empty());
}

// In OnlyOneLeadingSeparatorGoes, "[Intro]" and "[Verse 1]" both turn into "---" and just the
// first is dropped, leaving "---", "Line a". The b case spells out its length because a plain
// literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Cases, CleanUpText, testing::Values(
  CleanUpCase{"Empty", {}, {}},
  CleanUpCase{"OnlyBlankLines", {"", "   ", "\t\t"}, {}},
  CleanUpCase{"BlankLinesAtBothEnds", {"", " ", "a", "", "b", "\t", ""}, {"a", "", "b"}},
  CleanUpCase{"TrimsControlBytesAndBlanks", {"\t a \r", std::string_view("b\0", 2)}, {"a", "b"}},
  CleanUpCase{"KeepsDelNoBreakSpaceAndInnerTabs", {"\x7F" "a\u00A0", "\u00A0\u00A0", "a\tb"},
              {"\x7F" "a\u00A0", "\u00A0\u00A0", "a\tb"}},
  CleanUpCase{"OtherScriptsAreTrimmedByTheirBlanksOnly", {" \tГосподь – пастырь мой\t", "  [Припев]", "主 "},
              {"Господь – пастырь мой", "---", "主"}},
  CleanUpCase{"HeadingsBecomeSeparators", {"Line a", "[x]", "[ ]", "  [Chorus]  ", "\t[Chorus]"},
              {"Line a", "---", "---", "---", "---"}},
  CleanUpCase{"NotHeadings", {"Line a", "[]", "[x", "x]", "[Chorus] 2x"},
              {"Line a", "[]", "[x", "x]", "[Chorus] 2x"}},
  CleanUpCase{"Verses", {"[Verse 1]", "Line a", "", "[Chorus]", "Line b"}, {"Line a", "", "---", "Line b"}},
  CleanUpCase{"OnlyOneLeadingSeparatorGoes", {"[Intro]", "[Verse 1]", "Line a"}, {"---", "Line a"}},
  CleanUpCase{"BlankAfterLeadingHeadingStays", {"[Verse 1]", "", "Line a"}, {"", "Line a"}},
  CleanUpCase{"LeadingDashesGo", {" --- ", "a", "---"}, {"a", "---"}},
  CleanUpCase{"TrailingHeadingStays", {"Line a", "[Outro]"}, {"Line a", "---"}}),
  [](const auto &info) { return info.param.name; });
