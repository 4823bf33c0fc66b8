// SPDX-License-Identifier: GPL-3.0-or-later
// Songs in every script through the built tabulift-cli: each song is written in
// Windows-1252 where that holds all of it, else in UTF-8 with a byte order mark,
// named by the rule of its encoding; --encoding overrides the choice.

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/CliRun.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "util/Ansi.h"
#include "util/Utf8Path.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const std::string kDatabase = std::string(TABULIFT_FIXTURES) + "/lieder-unicode.mdb";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Encoding { Windows1252, Utf8 };

// Converts lieder-unicode.mdb into a fresh folder with the extra arguments.
struct Converted {
  explicit Converted(const std::vector<std::string> &extra = {}) {
    std::vector<std::string> arguments = {"convert", kDatabase, "Lieder", Utf8Of(dir.path())};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    run = RunCli(arguments);
  }
  std::string Bytes(const std::string &name) const { return ReadBytes(dir.path() / Utf8Path(name)); }

  TempDir dir;
  TCliRun run;
};

const std::string kLongTitle = [] {
  std::string letters;
  for (int i = 0; i < 200; ++i)
    letters += std::string("абвгдежзийклмнопрстуфхцчшщыэюя").substr(2 * (i % 30), 2);
  return letters;
}();

} // namespace

struct SongCase {
  const char *name;
  std::string fileName;
  Encoding encoding;
  std::string text; // a part of the song as the database holds it (UTF-8)
};

void PrintTo(const SongCase &c, std::ostream *out) { *out << c.name; }

class UnicodeSongs : public testing::TestWithParam<SongCase> {
protected:
  static void SetUpTestSuite() { converted = new Converted(); }
  static void TearDownTestSuite() { delete converted; }
  static Converted *converted;
};
Converted *UnicodeSongs::converted = nullptr;

TEST_P(UnicodeSongs, KeepEveryCharacterInTheirEncoding) {
  const std::string bytes = converted->Bytes(GetParam().fileName);
  ASSERT_FALSE(bytes.empty()) << GetParam().fileName << " fehlt";
  if (GetParam().encoding == Encoding::Utf8) {
    EXPECT_TRUE(bytes.starts_with(kByteOrderMark));
    EXPECT_NE(bytes.find(GetParam().text), std::string::npos) << bytes;
  } else {
    EXPECT_FALSE(bytes.starts_with(kByteOrderMark));
    EXPECT_NE(bytes.find(Utf8ToAnsi(GetParam().text).Bytes()), std::string::npos) << bytes;
  }
  // no character replaced: the only "?" are the database's own
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '?'), std::count(GetParam().text.begin(), GetParam().text.end(), '?'))
      << bytes;
}

INSTANTIATE_TEST_SUITE_P(Rows, UnicodeSongs, testing::Values(
  SongCase{"Cyrillic", "Господь  пастырь мой.sng", Encoding::Utf8,
           "#Title=Господь – пастырь мой\r\n#Author=Псалом 22\r\n#Key=D\r\n"},
  SongCase{"SameTitleInOtherLetterCase", "господь  ПАСТЫРЬ мой (2).sng", Encoding::Utf8,
           "---\r\nТот же заголовок, другой регистр букв\r\n"},
  SongCase{"Greek", "Κύριε ἐλέησον.sng", Encoding::Utf8, "Κύριε ἐλέησον,\r\nΧριστὲ ἐλέησον.\r\n"},
  SongCase{"Polish", "Boże coś Polskę.sng", Encoding::Utf8, "otaczał blaskiem potęgi i chwały"},
  SongCase{"Romanian", "Cât de mare ești Tu.sng", Encoding::Utf8, "și țara-ntreagă"},
  SongCase{"Chinese", "奇异恩典.sng", Encoding::Utf8, "#(c)=© 1779\r\n#Key=G\r\n"},
  SongCase{"EmojiKeptInTheTextDroppedFromTheName", "Freude  schöner Götterfunken.sng", Encoding::Utf8,
           "Freude, schöner Götterfunken 🎶\r\n"},
  SongCase{"PlainGerman", "Großer Gott wir loben dich.sng", Encoding::Windows1252,
           "#Title=Großer Gott, wir loben dich\r\n"},
  SongCase{"OnlyWindows1252Characters", "Preis  Dank  Ehre  Caf.sng", Encoding::Windows1252,
           "Nur Zeichen, die Windows-1252 kennt: – € „ “ … é\r\n"},
  SongCase{"RussianTextOnly", "Nur der Text ist russisch.sng", Encoding::Utf8, "---\r\nСлава Богу!\r\n"},
  SongCase{"GreekAuthorOnly", "Autor ist griechisch.sng", Encoding::Utf8, "#Author=Ἰωάννης Δαμασκηνός\r\n"},
  // 200 letters are 400 bytes: the name is cut to 240 bytes, between letters
  SongCase{"LongTitleCutOnACharacterBoundary", kLongTitle.substr(0, 240) + ".sng", Encoding::Utf8,
           "#Title=" + kLongTitle + "\r\n"},
  SongCase{"TitleOfDroppedCharactersTakesTheGreekFirstLine", "Ωμέγα steht in der ersten Zeile.sng",
           Encoding::Utf8, "#Title=???\r\n"}),
  [](const auto &info) { return info.param.name; });

TEST(UnicodeSongs, TheRunWritesEveryRowWithTextAndSaysSo) {
  const Converted converted;
  EXPECT_EQ(converted.run.ExitCode, 0) << converted.run.Err;
  EXPECT_EQ(converted.run.Out, "Zeilen: 14, geschrieben: 13, unverändert: 0, ohne Liedtext: 1, umbenannt: 1\n");
  EXPECT_EQ(FileNames(converted.dir.path()).size(), 13u);
}

TEST(UnicodeSongs, Windows1252WritesEverySongAsBeforeWithQuestionMarks) {
  const Converted converted({"--encoding", "windows-1252"});
  ASSERT_EQ(converted.run.ExitCode, 0) << converted.run.Err;
  const Names names = FileNames(converted.dir.path());
  // the old name rule on the old text: what "?" replaced is gone from the names too
  for (const char *name : {"Boe co Polsk.sng", "Ct de mare eti Tu.sng", "Ein Titel aus 200 kyrillischen Buchstaben.sng"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  for (const std::string &name : names)
    EXPECT_FALSE(converted.Bytes(name).starts_with(kByteOrderMark)) << name;
  EXPECT_EQ(converted.Bytes("Nur der Text ist russisch.sng"),
            "#Title=Nur der Text ist russisch\r\n#Key=C\r\n#QuickFind=10\r\n#Editor=Tabulift 1.0\r\n---\r\n"
            "????? ????!\r\n");
}

TEST(UnicodeSongs, Utf8WritesEvenPlainGermanSongsAsUtf8) {
  const Converted converted({"--encoding", "utf-8"});
  ASSERT_EQ(converted.run.ExitCode, 0) << converted.run.Err;
  EXPECT_EQ(converted.Bytes("Preis  Dank  Ehre  Café.sng"),
            std::string(kByteOrderMark) + "#Title=Preis – Dank € „Ehre“ … Café\r\n#Key=A\r\n#QuickFind=9\r\n"
                                          "#Editor=Tabulift 1.0\r\n---\r\nNur Zeichen, die Windows-1252 kennt: – € „ “ … é\r\n");
  for (const std::string &name : FileNames(converted.dir.path()))
    EXPECT_TRUE(converted.Bytes(name).starts_with(kByteOrderMark)) << name;
}

TEST(UnicodeSongs, RowsShowTheRealCharacters) {
  const TCliRun run = RunCli({"rows", kDatabase, "Lieder", "--limit", "1"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with("ID\tTitel\tText\tCopyright\tTonart\tLiedtext\n"
                                  "1\tГосподь – пастырь мой\tПсалом 22\t\\N\tD-Dur\t[Куплет 1]\\r\\nГосподь"))
      << run.Out;
}

namespace {

// lieder-unicode.mdb with the columns Titel and Text renamed in the table's
// definition to "Титул" and "Стих" (names of the same length in UTF-16, where
// the definition keeps them): no Access writer here to make such a file.
fs::path DatabaseWithCyrillicColumns(const fs::path &folder) {
  std::string bytes = ReadBytes(kDatabase);
  const auto rename = [&bytes](std::u16string_view from, std::u16string_view to) {
    const std::string_view old(reinterpret_cast<const char *>(from.data()), 2 * from.size());
    const std::size_t at = bytes.find(old); // the first is the table definition's
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, old.size(), reinterpret_cast<const char *>(to.data()), 2 * to.size());
  };
  rename(u"Titel", u"Титул");
  rename(u"Text", u"Стих");
  const fs::path file = folder / "kyrillische-spalten.mdb";
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

} // namespace

TEST(UnicodeSongs, ColumnNamesKeepTheirCharactersAndMatchInAnyLetterCase) {
  TempDir dir;
  const fs::path database = DatabaseWithCyrillicColumns(dir.path());
  const TCliRun columns = RunCli({"columns", database.string(), "Lieder"});
  EXPECT_EQ(columns.Out, "ID\tnumber\tquickfind\nТитул\ttext\nСтих\ttext\nCopyright\ttext\tcopyright\n"
                         "Tonart\ttext\tkey\nLiedtext\tmemo\ttext\n");

  const fs::path songs = dir.path() / "songs";
  const TCliRun convert = RunCli({"convert", database.string(), "Lieder", songs.string(), "--map", "title=титул",
                                  "--map", "author=СТИХ"});
  EXPECT_EQ(convert.ExitCode, 0) << convert.Err;
  EXPECT_TRUE(ReadBytes(songs / Utf8Path("Господь  пастырь мой.sng"))
                  .starts_with(std::string(kByteOrderMark) + "#Title=Господь – пастырь мой\r\n#Author=Псалом 22\r\n"));
}
