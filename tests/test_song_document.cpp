// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/CreateSngUnit.h"

#include <gtest/gtest.h>

#include "song/SongFileErrors.h"
#include "tests/GermanLocale.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "util/Ansi.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string_view>;

TEST(SongDocument, WritesTheImportRunsExampleByteForByte) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Title", "Example Song");
  song.SetValue("#Author", "Example Author");
  song.SetKey("G-Dur");
  song.SetText("[Verse 1]\r\nFirst line of the first verse\r\nSecond line of the first verse\r\n"
               "\r\n[Chorus]\r\nFirst line of the chorus\r\n");
  song.SetValue("#Editor", "Tabulift 1.0");
  song.CleanUpText();
  const fs::path written = song.SaveToDirectory(dir.path()).File;

  EXPECT_EQ(written, dir.path() / "Example Song.sng");
  EXPECT_EQ(ReadBytes(written), "#Title=Example Song\r\n#Author=Example Author\r\n#Key=G\r\n"
                                "#Editor=Tabulift 1.0\r\n---\r\nFirst line of the first verse\r\n"
                                "Second line of the first verse\r\n\r\n---\r\nFirst line of the chorus\r\n");
}

struct TextCase {
  const char *name;
  std::string text;
  Lines lines;
};

class WholeTextAssignment : public testing::TestWithParam<TextCase> {};

TEST_P(WholeTextAssignment, SplitsIntoLines) {
  TSimpleSNG song;
  song.AddLine("old");
  song.SetText(GetParam().text);
  EXPECT_EQ(song.Lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeTextAssignment, testing::Values(
  TextCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
  TextCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
  TextCase{"LoneCrAndLf", "a\rb\nc", {"a", "b", "c"}},
  TextCase{"NulEndsTheText", std::string("a\0b", 3), {"a"}},
  TextCase{"Empty", "", {}},
  TextCase{"EmptyLinesInside", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
  TextCase{"NoBreakAtTheEnd", "a\r\nb", {"a", "b"}},
  TextCase{"BreaksOfEveryKindInTurn", "a\rb\r\nc\nd\r\n\ne\r", {"a", "b", "c", "d", "", "e"}},
  TextCase{"LoneCrAtTheEnd", "\r", {""}}),
  [](const auto &info) { return info.param.name; });

TEST(SongDocument, SetValueReplacesInPlaceAndDeletesOnEmpty) {
  TSimpleSNG song;
  song.SetValue("#Title", "A");
  song.SetValue("#Author", "W");
  song.SetValue("#title", "B");
  EXPECT_EQ(song.Header(), (Lines{"#title=B", "#Author=W"}));

  song.SetValue("#TITLE", "");
  EXPECT_EQ(song.Header(), (Lines{"#Author=W"}));
  song.SetValue("#Title", ""); // nothing to delete
  EXPECT_EQ(song.Header(), (Lines{"#Author=W"}));
}

// Names are UTF-8: letter case is ignored in every script, and two letters
// whose second bytes only Windows-1252's case would pair (Ü is C3 9C, Ì C3 8C,
// as œ and Œ) stay two names.
TEST(SongDocument, NamesCompareAsUtf8Text) {
  TSimpleSNG song;
  song.SetValue("#Ü", "1");
  song.SetValue("#Ì", "2");
  song.SetValue("#Ära", "3");
  song.SetValue("#äRA", "4");
  EXPECT_EQ(song.Header(), (Lines{"#Ü=1", "#Ì=2", "#äRA=4"}));
}

TEST(SongDocument, GetValueTakesEverythingAfterTheFirstEquals) {
  TSimpleSNG song;
  song.SetValue("#Title", "a=b");
  song.SetValue("#Other", "x");
  EXPECT_EQ(song.GetValue("#title"), "a=b");
  EXPECT_EQ(song.GetValue("#Missing"), "");
}

// A line break in a value would break the header, a value line "---" would
// end it early, and other control characters, NUL above all, stop the readers
// of the format: each becomes one blank (a CR LF pair one). Tabs and the text
// lines stay as they are.
TEST(SongDocument, HeaderValuesHoldNoControlCharacters) {
  TSimpleSNG song;
  song.SetValue("#Title", "One\r\nTwo\rThree\nFour");
  song.SetValue("#Author", "x\n---\ny");
  song.SetValue("#(c)", std::string("Lobe\0den\0Herren", 15));
  song.SetValue("#Keywords", "a\x01" "b\x1F" "c\td\x7F" "e\x1B");
  song.SetText(std::string("Zeile\0mit NUL", 13));
  song.AddLine("Zeile\x01mit\tSteuerzeichen");
  EXPECT_EQ(song.Header(), (Lines{"#Title=One Two Three Four", "#Author=x --- y", "#(c)=Lobe den Herren",
                                  "#Keywords=a b c\td\x7F" "e "}));
  EXPECT_EQ(song.Lines(), (Lines{"Zeile", "Zeile\x01mit\tSteuerzeichen"}));
}

TEST(SongDocument, TitelMovesToTitleAtTheEndOfTheHeader) {
  TSimpleSNG song;
  song.SetValue("#Titel", "Alt");
  song.SetValue("#Author", "W");
  EXPECT_EQ(song.GetTitle(), "Alt");
  EXPECT_EQ(song.Header(), (Lines{"#Author=W", "#Title=Alt"}));
}

TEST(SongDocument, TitleWinsOverTitel) {
  TSimpleSNG song;
  song.SetValue("#Titel", "Alt");
  song.SetValue("#Title", "Neu");
  EXPECT_EQ(song.GetTitle(), "Neu");
  EXPECT_EQ(song.Header(), (Lines{"#Titel=Alt", "#Title=Neu"}));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Encoding { Windows1252, Utf8 };

// Values arrive in UTF-8; each song is written in Windows-1252 when that holds
// all of it, else in UTF-8, and its name follows the rule of its encoding.
struct NameCase {
  const char *name;
  std::string title;
  Lines lines;
  Encoding encoding;
  std::string fileName; // UTF-8, as the file system shows it
};

class SongFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(SongFileNames, FollowTheTitleInTheSongsEncoding) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Title", GetParam().title);
  for (const std::string_view line : GetParam().lines)
    song.AddLine(line);
  const fs::path written = song.SaveToDirectory(dir.path()).File;
  EXPECT_EQ(written, dir.path() / Utf8Path(GetParam().fileName));
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{GetParam().fileName});
  std::string content = GetParam().title.empty() ? "---\r\n" : "#Title=" + GetParam().title + "\r\n---\r\n";
  for (const std::string_view line : GetParam().lines)
    content.append(line).append("\r\n");
  if (GetParam().encoding == Encoding::Utf8)
    EXPECT_EQ(ReadBytes(written), std::string(kByteOrderMark) + content);
  else
    EXPECT_EQ(ReadBytes(written), Utf8ToAnsi(content).Bytes());
}

INSTANTIATE_TEST_SUITE_P(Cases, SongFileNames, testing::Values(
  NameCase{"Umlauts", "Fröhlich, groß & süß!", {"x"}, Encoding::Windows1252, "Fröhlich groß  süß.sng"},
  NameCase{"AccentsGo", "Café (live)", {"x"}, Encoding::Windows1252, "Caf live.sng"},
  NameCase{"Slashes", "A/B: C", {"x"}, Encoding::Windows1252, "AB C.sng"},
  NameCase{"BlanksStay", "  Lead me  ", {"x"}, Encoding::Windows1252, "  Lead me  .sng"},
  NameCase{"MiddleDotGoes", "A·B", {"x"}, Encoding::Windows1252, "AB.sng"},
  NameCase{"GrosserGott", "Großer Gott", {"x"}, Encoding::Windows1252, "Großer Gott.sng"},
  NameCase{"Windows1252Punctuation", "Preis – Dank € „Ehre“ …", {"x"}, Encoding::Windows1252,
           "Preis  Dank  Ehre .sng"},
  NameCase{"DotsCannotClimb", "../../etc/passwd", {"x"}, Encoding::Windows1252, "etcpasswd.sng"},
  NameCase{"BackslashesCannotClimb", "..\\..\\Windows\\win.ini", {"x"}, Encoding::Windows1252, "Windowswinini.sng"},
  NameCase{"DeviceNamesAreLeftToTheRun", "CON", {"x"}, Encoding::Windows1252, "CON.sng"},
  NameCase{"NoTitleTakesTheFirstLine", "", {"Morning light, come in", "b"}, Encoding::Windows1252,
           "Morning light come in.sng"},
  // a name of dropped characters only would be the hidden file ".sng"
  NameCase{"DroppedTitleTakesTheFirstLine", "???", {"Erste Zeile!"}, Encoding::Windows1252, "Erste Zeile.sng"},
  NameCase{"NothingLeftIsUnbenannt", "???", {"..."}, Encoding::Windows1252, "Unbenannt.sng"},
  NameCase{"Cyrillic", "Господь – пастырь мой", {"Господь"}, Encoding::Utf8, "Господь  пастырь мой.sng"},
  NameCase{"GreekWithBreathing", "Κύριε ἐλέησον!", {"x"}, Encoding::Utf8, "Κύριε ἐλέησον.sng"},
  NameCase{"Polish", "Boże, coś Polskę", {"x"}, Encoding::Utf8, "Boże coś Polskę.sng"},
  NameCase{"Romanian", "Sfânt, sfânt, sfânt (ș ț)", {"x"}, Encoding::Utf8, "Sfânt sfânt sfânt ș ț.sng"},
  NameCase{"Chinese", "奇异恩典。", {"x"}, Encoding::Utf8, "奇异恩典.sng"},
  NameCase{"EmojiIsNoLetter", "Halleluja 🙌", {"x"}, Encoding::Utf8, "Halleluja .sng"},
  // the text decides the song's encoding, and so which characters its name keeps
  NameCase{"LatinTitleRussianText", "Café Psalm²", {"Слава"}, Encoding::Utf8, "Café Psalm².sng"},
  NameCase{"SameTitleGermanText", "Café Psalm²", {"Ehre"}, Encoding::Windows1252, "Caf Psalm.sng"},
  NameCase{"DroppedTitleTakesTheGreekFirstLine", "???", {"Δόξα σοι, Κύριε"}, Encoding::Utf8, "Δόξα σοι Κύριε.sng"},
  NameCase{"NothingLeftInUtf8IsUnbenannt", "???", {"🙌"}, Encoding::Utf8, "Unbenannt.sng"}),
  [](const auto &info) { return info.param.name; });

TEST(SongDocument, AChoiceOfEncodingAppliesToEverySong) {
  TempDir dir;
  TSimpleSNG russian(TSongEncoding::Windows1252);
  russian.SetValue("#Title", "Господь");
  russian.SetKey("ля минор");
  russian.AddLine("Erste Zeile: Слава");
  const fs::path lossy = russian.SaveToDirectory(dir.path()).File;
  EXPECT_EQ(lossy.filename(), Utf8Path("Erste Zeile .sng")); // as ever: "?" is no file-name character
  EXPECT_EQ(ReadBytes(lossy), "#Title=???????\r\n#Key=?\r\n---\r\nErste Zeile: ?????\r\n");

  TSimpleSNG german(TSongEncoding::Utf8);
  german.SetValue("#Title", "Café");
  german.AddLine("Ehre");
  const fs::path utf8 = german.SaveToDirectory(dir.path()).File;
  EXPECT_EQ(utf8.filename(), Utf8Path("Café.sng"));
  EXPECT_EQ(ReadBytes(utf8), std::string(kByteOrderMark) + "#Title=Café\r\n---\r\nEhre\r\n");
}

TEST(SongDocument, MalformedUtf8IsWrittenAsReplacementCharacters) {
  TempDir dir;
  TSimpleSNG song;
  song.AddLine("a\xFF" "b");
  const fs::path written = song.SaveToDirectory(dir.path()).File;
  EXPECT_EQ(ReadBytes(written), std::string(kByteOrderMark) + "---\r\na\uFFFDb\r\n");
}

TEST(SongDocument, ATenMegabyteTextConverts) {
  TempDir dir;
  std::string text, expected = "#Title=Lang\r\n---\r\n";
  for (int verse = 0; verse < 10000; ++verse) {
    text += "[Strophe]\r\n";
    if (verse > 0) // the first heading would follow the header's own "---"
      expected += "---\r\n";
    for (int line = 0; line < 10; ++line) {
      const std::string content = std::to_string(verse) + std::string(96, 'a' + line);
      text += " " + content + "\r\n";
      expected += content + "\r\n";
    }
  }
  ASSERT_GT(text.size(), 10'000'000u);
  TSimpleSNG song;
  song.SetValue("#Title", "Lang");
  song.SetText(text);
  song.CleanUpText();
  EXPECT_EQ(ReadBytes(song.SaveToDirectory(dir.path()).File), expected);
}

TEST(SongDocument, NoTitleMeansNoTitleLineInTheFile) {
  TempDir dir;
  TSimpleSNG song;
  song.AddLine("Morning light, come in");
  EXPECT_EQ(ReadBytes(song.SaveToDirectory(dir.path()).File), "---\r\nMorning light, come in\r\n");
}

TEST(SongDocument, LongNamesAreCutAtACharacterBoundary) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Title", std::string(239, 'a') + "üü"); // ü is two bytes
  song.AddLine("x");
  const fs::path written = song.SaveToDirectory(dir.path(), " (2)").File;
  EXPECT_EQ(written.filename(), std::string(236, 'a') + " (2).sng");

  song.SetValue("#Title", std::string(10000, 'b'));
  EXPECT_EQ(song.SaveToDirectory(dir.path()).File.filename(), std::string(240, 'b') + ".sng");
}

TEST(SongDocument, WithoutTextNoFileButTheDirectoryIsMade) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Title", "Nur Titel");
  const fs::path target = dir.path() / "a" / "b";
  EXPECT_EQ(song.SaveToDirectory(target).File, fs::path());
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_TRUE(FileNames(target).empty());
}

TEST(SongDocument, WithTextTheMissingDirectoryIsMadeForTheFile) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Title", "Lied");
  song.AddLine("x");
  const fs::path target = dir.path() / "a" / "b";
  EXPECT_EQ(ReadBytes(song.SaveToDirectory(target).File), "#Title=Lied\r\n---\r\nx\r\n");
  EXPECT_EQ(FileNames(target), std::vector<std::string>{"Lied.sng"});
}

TEST(SongDocument, TitelFallbackNamesTheFileAndMovesTheEntry) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Titel", "Alt");
  song.SetValue("#Author", "W");
  song.AddLine("x");
  EXPECT_EQ(ReadBytes(song.SaveToDirectory(dir.path()).File), "#Author=W\r\n#Title=Alt\r\n---\r\nx\r\n");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"Alt.sng"});
}

TEST(SongDocument, SavingOverAFileReplacesItsWholeContent) {
  TempDir dir;
  const fs::path file = dir.path() / "Song.sng";
  std::ofstream(file) << std::string(1000, 'x');
  TSimpleSNG song;
  song.AddLine("short");
  song.SaveToFile(file);
  EXPECT_EQ(ReadBytes(file), "---\r\nshort\r\n");
}

TEST(SongDocument, EmptyDocumentWritesTheSeparatorOnly) {
  TempDir dir;
  TSimpleSNG song;
  song.SaveToFile(dir.path() / "x.sng");
  EXPECT_EQ(ReadBytes(dir.path() / "x.sng"), "---\r\n");
}

TEST(SongDocument, Windows1252SongsReachTheFileInWindows1252) {
  TempDir dir;
  TSimpleSNG song;
  song.SetValue("#Title", "Preis – Dank €");
  song.AddLine("„Ehre“ … Café");
  song.AddLine("");
  song.SaveToFile(dir.path() / "x.sng");
  EXPECT_EQ(ReadBytes(dir.path() / "x.sng"), "#Title=Preis \x96 Dank \x80\r\n---\r\n\x84" "Ehre\x93 \x85 Caf\xE9\r\n\r\n");
}

TEST(SongDocument, ADirectoryThatCannotBeMadeFailsNamingIt) {
  const GermanLocale german; // the reason comes in the user's language
  TempDir dir;
  std::ofstream(dir.path() / "file") << "in the way";
  TSimpleSNG song;
  song.AddLine("x");
  const fs::path target = dir.path() / "file" / "sub";
  try {
    song.SaveToDirectory(target);
    FAIL() << "no error";
  } catch (const EFolderError &error) {
    EXPECT_EQ(std::string(error.what()),
              "Der Ordner '" + target.string() + "' kann nicht angelegt werden: Ist kein Verzeichnis.");
  }
}
