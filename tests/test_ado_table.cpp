// SPDX-License-Identifier: GPL-3.0-or-later
#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"
#include "ado/ConnectionString.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <cerrno>
#include <gtest/gtest.h>

#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "tests/Unpacked.h"
#include "util/ErrorText.h"

namespace fs = std::filesystem;
using Names = std::vector<Utf8String>;
using Row = std::vector<Utf8String>;

namespace {

const fs::path kFixtures = TABULIFT_FIXTURES;

// A connection and its table, opened on `tableName`.
struct OpenTable {
  TADOConnection connection;
  TADOTable table;

  OpenTable(const fs::path &file, std::string_view tableName, TCursorType cursor) {
    connection.SetConnectionString(JetConnectionString(file));
    table.SetConnection(&connection);
    table.SetTableName(tableName);
    table.SetCursorType(cursor);
    table.Open();
  }
};

std::vector<Row> ReadAll(TADOTable &table) {
  std::vector<Row> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    Row row;
    for (const TField &field : table.Fields())
      row.emplace_back(table.AsString(field.Index()));
    rows.push_back(row);
  }
  return rows;
}

std::string ErrorOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const EDatabaseError &error) {
    return error.what();
  }
  return "(no error)";
}

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

} // namespace

struct FormatCase {
  const char *file;
  TCursorType cursor;
};

void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.file; }

std::string FormatCaseName(const testing::TestParamInfo<FormatCase> &info) {
  std::string name = info.param.file;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name + (info.param.cursor == TCursorType::ctStatic ? "_static" : "_forward");
}

class LiederTable : public testing::TestWithParam<FormatCase> {
protected:
  OpenTable open{kFixtures / GetParam().file, "Lieder", GetParam().cursor};
};

TEST_P(LiederTable, HasTheColumnsWithTheirKindsInColumnOrder) {
  using enum TFieldType;
  const std::vector<std::pair<Utf8String, TFieldType>> expected = {
      {"ID", ftInteger},       {"Titel", ftString},       {"Originaltitel", ftString},
      {"Text", ftString},      {"Melodie", ftString},     {"Übersetzung", ftString},
      {"Copyright", ftString}, {"Stichwörter", ftString}, {"Tonart", ftString},
      {"Bibelstelle", ftString}, {"Liederbuch", ftString}, {"CCLI", ftInteger},
      {"Liedtext", ftMemo}};
  const std::vector<TField> &fields = open.table.Fields();
  ASSERT_EQ(fields.size(), expected.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].FieldName(), expected[i].first);
    EXPECT_EQ(fields[i].Index(), static_cast<int>(i));
    EXPECT_EQ(fields[i].DataType(), expected[i].second) << fields[i].FieldName();
    EXPECT_EQ(fields[i].IsMemo(), i == 12);
  }
}

TEST_P(LiederTable, ReadsEveryRowAsUtf8Text) {
  const std::vector<Row> rows = ReadAll(open.table);
  ASSERT_EQ(rows.size(), 12u);

  EXPECT_EQ(rows[0], (Row{"1", "Großer Gott, wir loben dich", "", "Ignaz Franz", "Wien 1776", "",
                          "gemeinfrei", "Lob; Anbetung", "F-Dur", "Psalm 145", "EG 331", "",
                          "[Strophe 1]\r\nGroßer Gott, wir loben dich;\r\nHerr, wir preisen deine Stärke.\r\n"
                          "Vor dir neigt die Erde sich\r\nund bewundert deine Werke.\r\n\r\n[Strophe 2]\r\n"
                          "Alles, was dich preisen kann,\r\nCherubim und Seraphinen,\r\n"
                          "stimmen dir ein Loblied an;\r\nalle Engel, die dir dienen,\r\n"}));
  EXPECT_EQ(rows[1][11], "12345");                        // a number in decimal
  EXPECT_EQ(rows[2][12], "Nun danket alle Gott\nmit Herzen, Mund und Händen,\r\n"
                         "der große Dinge tut\ran uns und allen Enden"); // line ends as stored
  EXPECT_EQ(rows[5][12], "");                             // a NULL memo
  EXPECT_EQ(rows[7][1], "");                              // a NULL text
  EXPECT_EQ(rows[9][1], "Preis – Dank € „Ehre“ … Café");
  EXPECT_TRUE(EndsWith(rows[9][12], "\r\nNicht im Zeichensatz: Ω łódź 漢字")) << rows[9][12]; // no "?"
  EXPECT_EQ(rows[10][12].size(), 40090u);                 // the long memo comes whole
  EXPECT_TRUE(EndsWith(rows[10][12], "Gott sei Dank\r\n\r\nENDE DES LANGEN TEXTES"));
  EXPECT_EQ(rows[10][8], " C-Dur");                       // no trimming
}

TEST_P(LiederTable, FirstStartsAgainAfterTheEnd) {
  const std::vector<Row> once = ReadAll(open.table);
  EXPECT_TRUE(open.table.Eof());
  EXPECT_EQ(ReadAll(open.table), once);
  EXPECT_EQ(open.table.RecordCount(), 12);
}

INSTANTIATE_TEST_SUITE_P(Formats, LiederTable,
                         testing::Values(FormatCase{"lieder.mdb", TCursorType::ctStatic},
                                         FormatCase{"lieder.mdb", TCursorType::ctOpenForwardOnly},
                                         FormatCase{"lieder2003.mdb", TCursorType::ctStatic},
                                         FormatCase{"lieder2003.mdb", TCursorType::ctOpenForwardOnly},
                                         FormatCase{"lieder.accdb", TCursorType::ctStatic},
                                         FormatCase{"lieder.accdb", TCursorType::ctOpenForwardOnly}),
                         FormatCaseName);

struct ListingCase {
  const char *file;
  Names names;
};

void PrintTo(const ListingCase &c, std::ostream *out) { *out << c.file; }

class TableListing : public testing::TestWithParam<ListingCase> {};

TEST_P(TableListing, ListsTheUserTablesByName) {
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(kFixtures / GetParam().file));
  Names names{"left over"};
  connection.GetTableNames(names);
  EXPECT_EQ(names, GetParam().names);
  EXPECT_TRUE(connection.Connected());
}

// The views come after the tables, and can be listed alone.
TEST(ViewListing, TellsTheViewsApart) {
  TADOConnection connection;
  connection.SetDatabaseFile(kFixtures / "lieder-abfragen.mdb");
  Names names;
  connection.GetTableNames(names);
  Names views;
  connection.GetViewNames(views);
  EXPECT_EQ(views, Names(names.begin() + 3, names.end()));
  EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{"Autoren", "Lieder", "Liederbuecher"}));
  connection.SetDatabaseFile(kFixtures / "lieder.mdb");
  connection.GetViewNames(views);
  EXPECT_EQ(views, Names{});
}

INSTANTIATE_TEST_SUITE_P(Formats, TableListing,
                         testing::Values(ListingCase{"lieder.mdb", {"Leer", "Lieder", "Songs"}},
                                         ListingCase{"lieder2003.mdb", {"Lieder"}},
                                         ListingCase{"lieder.accdb", {"Lieder"}}));

TEST(ADOTable, MarksEveryMemoColumnAndOnlyThose) {
  OpenTable open(kFixtures / "lieder.mdb", "Songs", TCursorType::ctStatic);
  std::vector<Utf8String> memos;
  for (const TField &field : open.table.Fields())
    if (field.IsMemo())
      memos.push_back(field.FieldName());
  EXPECT_EQ(memos, (Names{"Lyrics", "Notes"}));
}

TEST(ADOTable, AnEmptyTableIsAtItsEndAtOnce) {
  for (const TCursorType cursor : {TCursorType::ctStatic, TCursorType::ctOpenForwardOnly}) {
    OpenTable open(kFixtures / "lieder.mdb", "leer", cursor); // names ignore letter case
    EXPECT_TRUE(open.table.Eof());
    EXPECT_EQ(open.table.Fields().size(), 13u);
    open.table.First();
    EXPECT_TRUE(open.table.Eof());
    EXPECT_EQ(open.table.RecordCount(), 0);
  }
}

TEST(ADOTable, FindsFieldsRegardlessOfLetterCase) {
  OpenTable open(kFixtures / "lieder.mdb", "Lieder", TCursorType::ctStatic);
  EXPECT_EQ(open.table.FieldByName("titel").Index(), 1);
  EXPECT_EQ(open.table.FieldByName("üBERSETZUNG").Index(), 5);
  EXPECT_EQ(open.table.FindField("Uebersetzung"), nullptr);
  EXPECT_EQ(ErrorOf([&] { open.table.FieldByName("Nope"); }), "Tabelle 'Lieder': Spalte 'Nope' nicht gefunden.");
}

TEST(ADOTable, AForwardOnlyTableReadsOnWhenItsConnectionCloses) {
  OpenTable open(kFixtures / "lieder.mdb", "Lieder", TCursorType::ctOpenForwardOnly);
  open.connection.Close();
  EXPECT_EQ(ReadAll(open.table).size(), 12u);
}

TEST(ADOTable, AClosedTableHasNoFieldsAndRefusesToMove) {
  OpenTable open(kFixtures / "lieder.mdb", "Lieder", TCursorType::ctStatic);
  open.table.Close();
  open.table.Close(); // closing a closed table does nothing
  EXPECT_TRUE(open.table.Fields().empty());
  EXPECT_EQ(ErrorOf([&] { open.table.FieldByName("Titel"); }), "Tabelle 'Lieder': Spalte 'Titel' nicht gefunden.");
  const std::string closed = "Tabelle 'Lieder': Operation bei geschlossener Datenmenge nicht ausführbar.";
  EXPECT_EQ(ErrorOf([&] { open.table.First(); }), closed);
  EXPECT_EQ(ErrorOf([&] { open.table.Next(); }), closed);
  EXPECT_EQ(ErrorOf([&] { open.table.AsString(0); }), closed);
}

TEST(ADOTable, KeepsItsNameAndCursorWhileOpen) {
  OpenTable open(kFixtures / "lieder.mdb", "Lieder", TCursorType::ctStatic);
  const std::string opened = "Tabelle 'Lieder': Operation bei geöffneter Datenmenge nicht ausführbar.";
  EXPECT_EQ(ErrorOf([&] { open.table.SetTableName("Songs"); }), opened);
  EXPECT_EQ(ErrorOf([&] { open.table.SetCursorType(TCursorType::ctOpenForwardOnly); }), opened);
  EXPECT_EQ(open.table.TableName(), "Lieder");
}

// Said in German and naming the component, should a caller forget them.
TEST(ADOTable, WithoutConnectionOrTableNameItCannotOpen) {
  TADOTable table;
  table.SetTableName("Lieder");
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "Tabelle 'Lieder': Keine Verbindung zugewiesen.");
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(kFixtures / "lieder.mdb"));
  table.SetConnection(&connection);
  table.SetTableName("");
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "ADOTable1: Kein Tabellenname angegeben.");
  EXPECT_FALSE(table.Active());
}

TEST(ADOTable, AnUnknownTableLeavesTheTableClosedAndIsNamed) {
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(kFixtures / "lieder.mdb"));
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName("Liederä");
  EXPECT_EQ(ErrorOf([&] { table.Open(); }),
            "Die Tabelle oder Abfrage 'Lieder\xC3\xA4' wurde in '" + (kFixtures / "lieder.mdb").string() +
                "' nicht gefunden.");
  EXPECT_FALSE(table.Active());
  table.SetTableName("MSysObjects"); // system tables are not offered
  EXPECT_NE(ErrorOf([&] { table.Open(); }).find("'MSysObjects'"), std::string::npos);
}

// Every kind of column, as DB.h gives its text, in both file formats.
class ColumnKinds : public testing::TestWithParam<const char *> {};

TEST_P(ColumnKinds, GiveTheirTextAsDBhSays) {
  OpenTable open(kFixtures / GetParam(), "Typen", TCursorType::ctStatic);
  using enum TFieldType;
  const std::vector<std::pair<Utf8String, TFieldType>> columns = {
      {"Ja", ftBoolean},     {"By", ftInteger},    {"Ganz", ftInteger},  {"Lang", ftInteger},
      {"Einfach", ftFloat},  {"Doppelt", ftFloat}, {"Geld", ftCurrency}, {"Dezimal", ftBCD},
      {"Datum", ftDateTime}, {"Guid", ftGuid},     {"Bin", ftBytes},     {"Ole", ftBlob}};
  // Per column, the text of rows R1 positiv, R2 negativ, R3 null, R4 gross, R5 mitte.
  const std::vector<Row> expected = {
      {"True", "False", "False", "True", "True"}, // a Yes/No column holds no NULL
      {"200", "0", "", "1", "1"},
      {"-123", "-32768", "", "7", "7"},
      {"2147483647", "-2147483648", "", "0", "0"},
      {"0.1", "-1.5e+20", "", "1e-07", "2.5"},
      {"3.5", "-0.1", "", "1e+20", "12345"},
      {"18.0000", "-1234.5678", "", "922337203685477.5807", "0.5000"},
      {"12.34", "-0.05", "", "9999999999999999.99", "1000000.00"},
      {"2023-03-15 12:00:00", "2000-01-01", "", "1899-12-30 06:30:15", "1850-06-01 23:59:59"},
      {"{12345678-9ABC-DEF0-1234-56789ABCDEF0}", "", "", "", ""},
      {"0102AB", "", "", "", ""},
      {"", "", "", "", ""}}; // an OLE object has no text form
  ASSERT_EQ(open.table.RecordCount(), 5);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const TField &field = open.table.FieldByName(columns[c].first);
    EXPECT_EQ(field.DataType(), columns[c].second) << field.FieldName();
    for (int row = 0; row < 5; ++row)
      EXPECT_EQ(open.table.Cell(row, field.Index()), expected[c][static_cast<std::size_t>(row)])
          << field.FieldName() << " in row " << open.table.Cell(row, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ColumnKinds, testing::Values("typen.mdb", "typen.accdb"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return std::string(info.param).replace(5, 1, "_");
                         });

// Per row, what a column holds: 'v' a value, 'e' an empty text or value, 'n' NULL.
std::string Holdings(TADOTable &table, const Utf8String &column) {
  const int index = table.FieldByName(column).Index();
  std::string holdings;
  for (table.First(); !table.Eof(); table.Next())
    holdings += table.IsNull(index) ? 'n' : table.AsString(index).empty() ? 'e' : 'v';
  return holdings;
}

struct HoldingCase {
  const char *file;
  const char *table;
  const char *column;
  const char *holdings;
};

void PrintTo(const HoldingCase &c, std::ostream *out) { *out << c.file << " " << c.column; }

// Access keeps "" and NULL apart; libmdb gives both as no bytes, the row's
// null bitmap tells them apart.
class EmptyAndNull : public testing::TestWithParam<HoldingCase> {};

TEST_P(EmptyAndNull, AreKeptApart) {
  for (const TCursorType cursor : {TCursorType::ctStatic, TCursorType::ctOpenForwardOnly}) {
    OpenTable open(kFixtures / GetParam().file, GetParam().table, cursor);
    EXPECT_EQ(Holdings(open.table, GetParam().column), GetParam().holdings)
        << (cursor == TCursorType::ctStatic ? "static" : "forward-only");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyAndNull, testing::Values(
  HoldingCase{"lieder-abfragen-2.mdb", "Lieder", "Titel", "vvvvvvvvvvvvvvvenvvv"},
  HoldingCase{"lieder-abfragen-2.mdb", "Lieder", "Tonart", "vvvvvvevvvvvvvvvvvvn"},
  HoldingCase{"lieder-abfragen-2.mdb", "Lieder", "Bemerkung", "venvenvvevnnvvvvnnne"},
  HoldingCase{"lieder-abfragen-2.mdb", "Lieder", "Liedtext", "vvvvvvnnnnvvvnnevnvv"}, // a memo
  HoldingCase{"lieder.accdb", "Lieder", "Titel", "vvvvvvvnvvvv"},
  HoldingCase{"typen.mdb", "Typen", "Bin", "vnnen"}, // R4 holds zero bytes
  HoldingCase{"typen.accdb", "Typen", "Lang", "vvnvv"},
  HoldingCase{"typen.accdb", "Typen", "Guid", "vnnnn"}),
  [](const testing::TestParamInfo<HoldingCase> &info) {
    return "Case" + std::to_string(info.index) + "_" + info.param.column;
  });

// No ACCDB file at hand holds an empty text: in a copy of lieder.accdb the
// null bitmap of row 8, whose title is NULL, marks the title as present. With
// no bytes stored it is an empty text, as Access would store "".
TEST(ADOTable, AnEmptyTextInAnAccdbFileIsNoNull) {
  constexpr std::size_t kTitleBitsOfRow8 = 359080; // page 87, bit 1
  std::string bytes = ReadBytes(kFixtures / "lieder.accdb");
  ASSERT_EQ(static_cast<unsigned char>(bytes.at(kTitleBitsOfRow8)), 0x89);
  bytes[kTitleBitsOfRow8] = static_cast<char>(0x8B);
  TempDir dir;
  std::ofstream(dir.path() / "leer.accdb", std::ios::binary) << bytes;
  for (const TCursorType cursor : {TCursorType::ctStatic, TCursorType::ctOpenForwardOnly}) {
    OpenTable open(dir.path() / "leer.accdb", "Lieder", cursor);
    EXPECT_EQ(Holdings(open.table, "Titel"), "vvvvvvvevvvv");
  }
}

// Row 1 grew and moved to the last page, its slot on the first page pointing
// there; row 2 was deleted. Access reads row 1 first.
TEST(ADOTable, AMovedRowIsReadAtItsPlace) {
  for (const TCursorType cursor : {TCursorType::ctStatic, TCursorType::ctOpenForwardOnly}) {
    OpenTable open(kFixtures / "overflow.mdb", "Lieder", cursor);
    std::vector<Utf8String> numbers;
    for (const Row &row : ReadAll(open.table))
      numbers.push_back(row[0]);
    std::vector<Utf8String> expected{"1"};
    for (int number = 3; number <= 300; ++number)
      expected.push_back(std::to_string(number));
    EXPECT_EQ(numbers, expected);
    open.table.First();
    EXPECT_EQ(open.table.AsString(open.table.FieldByName("Liedtext").Index()), "Text 1 geaendert");
  }
}

// Memos of 8,388,607, 8,388,608 and 10,000,000 characters: the last two pass
// 16 MiB stored, where libmdb gives nothing.
TEST(ADOTable, MemosOf16MiBAndMoreComeWhole) {
  TempDir dir;
  const fs::path file = dir.path() / "long-memo.mdb";
  std::ofstream(file, std::ios::binary) << Unpacked(kFixtures / "long-memo.mdb.xz");
  OpenTable open(file, "Lieder", TCursorType::ctOpenForwardOnly);
  std::vector<std::pair<Utf8String, std::size_t>> memos;
  for (; !open.table.Eof(); open.table.Next()) {
    const std::string_view text = open.table.AsString(1);
    EXPECT_EQ(text.find_first_not_of('x'), std::string::npos) << open.table.AsString(0);
    memos.emplace_back(open.table.AsString(0), text.size());
  }
  EXPECT_EQ(memos, (std::vector<std::pair<Utf8String, std::size_t>>{
                       {"Len8388607", 8388607}, {"Len8388608", 8388608}, {"Len10000000", 10000000}}));
}

struct BadFileCase {
  const char *name;
  std::string content; // written to the file; "<none>" writes nothing, "<dir>" makes a directory
  std::string message; // with "%s" for the file's path
};

void PrintTo(const BadFileCase &c, std::ostream *out) { *out << c.name; }

class BadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadFile, FailsNamingTheFileAndLibmdbStaysQuiet) {
  TempDir dir;
  const fs::path file = dir.path() / "songs.mdb";
  if (GetParam().content == "<dir>")
    fs::create_directory(file);
  else if (GetParam().content != "<none>")
    std::ofstream(file, std::ios::binary) << GetParam().content;

  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(file));
  std::vector<Utf8String> names{"kept"};
  testing::internal::CaptureStderr();
  const std::string error = ErrorOf([&] { connection.GetTableNames(names); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  std::string expected = GetParam().message;
  expected.replace(expected.find("%s"), 2, file.string());
  EXPECT_EQ(error, expected);
  EXPECT_EQ(names, Names{"kept"});
  EXPECT_FALSE(connection.Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFile,
    testing::Values(BadFileCase{"Missing", "<none>", "Die Datei '%s' wurde nicht gefunden."},
                    BadFileCase{"Directory", "<dir>", "Die Datei '%s' kann nicht geöffnet werden: " + ErrorText(EISDIR) + "."},
                    BadFileCase{"Empty", "", "Nicht erkanntes Datenbankformat '%s'."},
                    BadFileCase{"Text", "Titel;Text\r\nLobe den Herren;...\r\n", "Nicht erkanntes Datenbankformat '%s'."},
                    // a Jet header whose catalog pages are missing: libmdb complains on stderr
                    BadFileCase{"Truncated", std::string("\0\1\0\0Standard Jet DB\0", 20) + std::string(200, '\0'),
                                "Die Datenbank '%s' ist beschädigt und kann nicht gelesen werden."}),
    [](const testing::TestParamInfo<BadFileCase> &info) { return std::string(info.param.name); });

// The file is kept beside the connection string, not parsed back out of it:
// what follows a ";" in a file name could read as the string's next entry.
TEST(ADOConnection, OpensAFileWhoseNameLooksLikeConnectionStringEntries) {
  TempDir dir;
  for (const char *name : {"semi;colon.mdb", "Lieder;Persist Security Info=True.mdb", "a;Data Source=b.mdb", ";"}) {
    const fs::path file = dir.path() / name;
    fs::copy_file(kFixtures / "lieder.mdb", file);
    TADOConnection connection;
    connection.SetDatabaseFile(file);
    EXPECT_EQ(connection.ConnectionString(), JetConnectionString(file)); // shown as set
    Names names;
    EXPECT_EQ(ErrorOf([&] { connection.GetTableNames(names); }), "(no error)") << name;
    EXPECT_EQ(names, (Names{"Leer", "Lieder", "Songs"})) << name;
  }
}

TEST(ADOConnection, WithoutADataSourceItCannotOpen) {
  TADOConnection connection;
  EXPECT_EQ(ErrorOf([&] { connection.Open(); }),
            "Die Verbindungszeichenfolge nennt keine Datenbankdatei (\"Data Source=\").");
  TADOTable table; // nor can a table on it, though it opens without the connection
  table.SetConnection(&connection);
  table.SetTableName("Lieder");
  EXPECT_EQ(ErrorOf([&] { table.Open(); }),
            "Die Verbindungszeichenfolge nennt keine Datenbankdatei (\"Data Source=\").");
}

// A table reads its rows without the list of tables, which only a caller
// that shows the list needs: the connection stays unopened.
TEST(ADOConnection, ATableOpensWithoutListingTheTables) {
  TADOConnection connection;
  connection.SetDatabaseFile(kFixtures / "lieder.mdb");
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName("Lieder");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 12);
  EXPECT_FALSE(connection.Connected());
}

// With a cell limit, the static cursor keeps what a grid shows of each value;
// reading a cut value whole is refused rather than given short.
TEST(ADOTable, AStaticCursorWithACellLimitKeepsTheStartOfEachValue) {
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(kFixtures / "lieder.mdb"));
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName("Lieder");
  table.SetCellLimit(300);
  table.Open();
  const int text = table.FieldByName("Liedtext").Index();
  const int title = table.FieldByName("Titel").Index();
  EXPECT_EQ(ErrorOf([&] { table.SetCellLimit(10); }),
            "Tabelle 'Lieder': Operation bei ge\xC3\xB6" "ffneter Datenmenge nicht ausf\xC3\xBChrbar.");

  OpenTable whole(kFixtures / "lieder.mdb", "Lieder", TCursorType::ctStatic);
  const int longText = 10; // row 11, "Langer Text": some 40,000 characters
  ASSERT_GT(whole.table.Cell(longText, text).size(), 300u);
  EXPECT_EQ(table.Cell(longText, text), whole.table.Cell(longText, text).substr(0, 300));
  for (int row = 0; row < table.RecordCount(); ++row)
    EXPECT_EQ(table.Cell(row, title), whole.table.Cell(row, title));

  for (int row = 0; row < longText; ++row)
    table.Next();
  EXPECT_EQ(table.AsString(title), "Langer Text");
  EXPECT_EQ(ErrorOf([&] { table.AsString(text); }),
            "Tabelle 'Lieder': Die Spalte 'Liedtext' von Zeile 11 ist nur gek\xC3\xBCrzt geladen, f\xC3\xBCr die "
            "Anzeige.");
}
