// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and foreign files, through the data layer and through tabulift-cli:
// opening, listing, opening every table and reading every row ends, with the
// data or with an error that names the file, and never takes the program down.

#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>

#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"
#include "ado/ConnectionString.h"
#include "tests/CliRun.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "tests/Unpacked.h"

namespace fs = std::filesystem;
using Names = std::vector<Utf8String>;

namespace {

const fs::path kFixtures = TABULIFT_FIXTURES;
const fs::path kRegressions = TABULIFT_FUZZ_REGRESSIONS;

std::string RandomBytes(std::size_t count) {
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char &byte : bytes)
    byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Opens the file, lists it, and reads every value of every table; the number
// of rows read, or the error. `values` gets every table's name and values.
std::string ReadEverything(const fs::path &file, std::string *values = nullptr) {
  try {
    TADOConnection connection;
    connection.SetDatabaseFile(file);
    Names names;
    connection.GetTableNames(names);
    int rows = 0;
    for (const Utf8String &name : names) {
      TADOTable table;
      table.SetConnection(&connection);
      table.SetTableName(name);
      table.Open();
      if (values)
        *values += name + "\n";
      for (table.First(); !table.Eof(); table.Next(), ++rows)
        for (const TField &field : table.Fields())
          if (const std::string_view value = table.AsString(field.Index()); values)
            values->append(value).append("\x1F");
    }
    return std::to_string(rows) + " rows";
  } catch (const EDatabaseError &error) {
    return error.what();
  }
}

std::string Unrecognized(const fs::path &file) { return "Nicht erkanntes Datenbankformat '" + file.string() + "'."; }
std::string Damaged(const fs::path &file) { return "Die Datenbank '" + file.string() + "' ist beschädigt und kann nicht gelesen werden."; }

struct BadFileCase {
  const char *name;
  std::function<std::string()> content; // nullptr: no file at all
  std::function<std::string(const fs::path &)> error;
};

void PrintTo(const BadFileCase &c, std::ostream *out) { *out << c.name; }

std::string Fixture(std::size_t cut) { return ReadBytes(kFixtures / "lieder.mdb").substr(0, cut); }

std::function<std::string()> CutAt(std::size_t size) {
  return [size] { return Fixture(size); };
}

const BadFileCase kBadFiles[] = {
    {"Missing", nullptr, [](const fs::path &file) { return "Die Datei '" + file.string() + "' wurde nicht gefunden."; }},
    {"Empty", [] { return std::string(); }, Unrecognized},
    {"Text", [] { return std::string("Titel;Liedtext\r\nLobe den Herren;Lobe den Herren, den m\xE4" "chtigen\r\n"); },
     Unrecognized},
    {"RandomBytes", [] { return RandomBytes(65536); }, Unrecognized},
    {"RandomPagesAfterAJetHeader", [] { return Fixture(4096) + RandomBytes(4096 * 20); }, Unrecognized},
    {"CutInTheHeaderPage", CutAt(1000), Damaged},
    {"CutAfterTheHeaderPage", CutAt(4096), Unrecognized},
    {"CutInTheCatalog", CutAt(10000), Damaged},
    {"CutInTheRows", CutAt(150000), Damaged},
    {"CutByOneByte", CutAt(229375), Damaged},
};

std::string CaseName(const testing::TestParamInfo<BadFileCase> &info) { return info.param.name; }

class BadFile : public testing::TestWithParam<BadFileCase> {
protected:
  void SetUp() override {
    if (GetParam().content)
      std::ofstream(file, std::ios::binary) << GetParam().content();
  }

  TempDir dir;
  fs::path file = dir.path() / "Lieder.mdb";
};

} // namespace

TEST_P(BadFile, FailsNamingTheFile) { EXPECT_EQ(ReadEverything(file), GetParam().error(file)); }

TEST_P(BadFile, FailsNamingTheFileInTheCommandLine) {
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"tables", file.string()},
        std::vector<std::string>{"convert", file.string(), "Lieder", (dir.path() / "songs").string()}}) {
    const TCliRun run = RunCli(arguments);
    EXPECT_EQ(run.ExitCode, 1) << arguments[0];
    EXPECT_NE(run.Err.find(GetParam().error(file)), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFile, testing::ValuesIn(kBadFiles), CaseName);

// One byte of lieder.mdb changed makes a record length in an object's property
// blob 0, and libmdb's catalog reader then parses that blob forever. The
// catalog is read without the blobs, which nothing here needs, so the file
// reads as the undamaged one does.
TEST(DamagedDatabase, APropertyBlobThatHungLibmdbDoesNotMatter) {
  TempDir dir;
  std::string bytes = Fixture(std::string::npos);
  bytes[98103] = 0x31;
  const fs::path file = dir.path() / "Lieder.mdb";
  std::ofstream(file, std::ios::binary) << bytes;

  EXPECT_EQ(ReadEverything(file), ReadEverything(kFixtures / "lieder.mdb"));
  EXPECT_EQ(ReadEverything(file), "14 rows");
  const TCliRun run = RunCli({"convert", file.string(), "Lieder", (dir.path() / "songs").string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(FileNames(dir.path() / "songs").size(), 10u);
}

std::string Incomplete(const std::string &table, const fs::path &file, long expected, int read) {
  return "Tabelle '" + table + "' in '" + file.string() + "': " + std::to_string(expected) + " Zeilen erwartet, " +
         std::to_string(read) +
         " gelesen. Die Datei ist vermutlich besch\xC3\xA4"
         "digt.";
}

std::string Repeated(const std::string &table, const fs::path &file, int first, int again) {
  return "Tabelle '" + table + "' in '" + file.string() + "': die Datenseite " + std::to_string(again) +
         " wiederholt die Seite " + std::to_string(first) +
         " Byte für Byte, ihre Zeilen wurden zweimal gelesen. Die Datei ist vermutlich besch\xC3\xA4"
         "digt.";
}

// One page of the file written over another, as a copy or disk fault that
// repeats a block leaves it.
std::function<void(std::string &)> CopyPage(std::size_t from, std::size_t over) {
  return [from, over](std::string &bytes) { bytes.replace(over * 4096, 4096, bytes.substr(from * 4096, 4096)); };
}

// A table of which other rows are read than its definition counts. The
// forward-only cursor (the command line) ends with the error after the rows
// it read; the static one (the grid) keeps the rows it read and says it is
// incomplete.
struct MissingRowsCase {
  const char *name;
  const char *fixture;
  std::function<void(std::string &)> damage;
  long expected; // the definition's row count
  int read;      // the rows read
  int first = 0; // a data page that came again as the page `again`
  int again = 0;
};

void PrintTo(const MissingRowsCase &c, std::ostream *out) { *out << c.name; }

const MissingRowsCase kMissingRows[] = {
    // 300 rows on pages 26 to 31, row 2 deleted, row 1 moved to page 31
    {"CutAtAPageBoundary", "overflow.mdb", [](std::string &bytes) { bytes.resize(31 * 4096); }, 299, 253},
    // Lieder's 12 rows on page 27, whose header no longer says "data page"
    {"DamagedDataPage", "lieder.mdb", [](std::string &bytes) { bytes[27 * 4096] = 0; }, 12, 0},
    // the definition's row count says 2^31 - 1; nothing is reserved for them
    {"RowCountBeyondTheRows", "lieder.mdb",
     [](std::string &bytes) { bytes.replace(24 * 4096 + 16, 4, "\xFF\xFF\xFF\x7F"); }, 2147483647, 12},
    // a count below the rows read is as wrong as one above
    {"RowCountBelowTheRows", "lieder.mdb", [](std::string &bytes) { bytes[24 * 4096 + 16] = 11; }, 11, 12},
    // page 28's 64 rows over page 29's 62: 302 rows read, and 62 lost
    {"APageCopiedOverOneWithFewerRows", "overflow.mdb", CopyPage(28, 29), 299, 301, 28, 29},
    // page 29 over page 30, 62 rows each: the count matches, 62 rows lost
    {"APageCopiedOverOneWithAsManyRows", "overflow.mdb", CopyPage(29, 30), 299, 299, 29, 30},
};

class MissingRows : public testing::TestWithParam<MissingRowsCase> {
protected:
  void SetUp() override {
    std::string bytes = ReadBytes(kFixtures / GetParam().fixture);
    GetParam().damage(bytes);
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::string Error() const {
    return GetParam().again != 0 ? Repeated("Lieder", file, GetParam().first, GetParam().again)
                                 : Incomplete("Lieder", file, GetParam().expected, GetParam().read);
  }

  TempDir dir;
  fs::path file = dir.path() / "Lieder.mdb";
};

TEST_P(MissingRows, TheCommandLineWritesWhatItReadThenFails) {
  const TCliRun run = RunCli({"convert", file.string(), "Lieder", (dir.path() / "songs").string()});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find(Error()), std::string::npos) << run.Err;
  const std::size_t written = fs::exists(dir.path() / "songs") ? FileNames(dir.path() / "songs").size() : 0;
  EXPECT_EQ(written, static_cast<std::size_t>(GetParam().read) -
                         (GetParam().read == 12 ? 2 : 0)); // lieder.mdb: 2 rows without text
}

TEST_P(MissingRows, TheGridKeepsWhatItReadAndSaysItIsIncomplete) {
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(file));
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName("Lieder");
  table.Open();
  EXPECT_EQ(table.RecordCount(), GetParam().read);
  EXPECT_EQ(table.Incomplete(), Error());
  std::string error;
  int rows = 0;
  try {
    for (table.First(); !table.Eof(); table.Next())
      ++rows;
  } catch (const EDatabaseError &raised) {
    error = raised.what();
  }
  EXPECT_EQ(rows, GetParam().read);
  EXPECT_EQ(error, Error()); // walking the rows, as the import run does, ends in the error
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingRows, testing::ValuesIn(kMissingRows),
                         [](const testing::TestParamInfo<MissingRowsCase> &info) {
                           return std::string(info.param.name);
                         });

// Row 11's memo of 40,000 characters lies on pages 29 to 48; with the last
// one cut off, libmdb read page 47 again in its place and the song came with
// a piece twice.
TEST(DamagedDatabase, AMemoWhosePagesAreCutOffIsAnError) {
  TempDir dir;
  const fs::path file = dir.path() / "Lieder.mdb";
  std::ofstream(file, std::ios::binary) << Fixture(48 * 4096);
  const std::string error = "Die Tabelle 'Lieder' in '" + file.string() + "' ist beschädigt und kann nicht gelesen werden.";
  TADOConnection connection;
  connection.SetDatabaseFile(file);
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName("Lieder");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 10); // the rows before it
  EXPECT_EQ(table.Incomplete(), error);
  const TCliRun run = RunCli({"convert", file.string(), "Lieder", (dir.path() / "songs").string()});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find(error), std::string::npos) << run.Err;
}

// The saved fuzzing inputs, replayed through the reader processes: each must
// end as it was recorded to end. An input that crashes our own code in the
// reader shows here as "contained" where "damaged" or "reads" is recorded.
struct Regression {
  std::string input;
  std::string outcome;
};

void PrintTo(const Regression &r, std::ostream *out) { *out << r.input; }

std::vector<Regression> Regressions() {
  std::vector<Regression> regressions;
  std::ifstream outcomes(kRegressions / "outcomes.txt");
  for (std::string line; std::getline(outcomes, line);) {
    Regression regression;
    if (!line.starts_with("#") && std::istringstream(line) >> regression.input >> regression.outcome)
      regressions.push_back(regression);
  }
  return regressions;
}

std::string Outcome(const std::string &result, const fs::path &file) {
  if (result.ends_with(" rows"))
    return "reads";
  if (result.find("'" + file.string() + "'") == std::string::npos)
    return "error not naming the file: " + result;
  const bool reader = result.find(": das Leseprogramm ") != std::string::npos;
  return reader ? "contained" : "damaged";
}

class FuzzRegression : public testing::TestWithParam<Regression> {};

TEST_P(FuzzRegression, EndsAsRecorded) {
  TempDir dir;
  const fs::path file = dir.path() / fs::path(GetParam().input).stem();
  std::ofstream(file, std::ios::binary) << Unpacked(kRegressions / GetParam().input);
  ASSERT_GT(fs::file_size(file), 0u);
  const std::string result = ReadEverything(file);
  EXPECT_EQ(Outcome(result, file), GetParam().outcome) << result;
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzRegression, testing::ValuesIn(Regressions()),
                         [](const testing::TestParamInfo<Regression> &info) {
                           std::string name = info.param.input.substr(0, info.param.input.find('.'));
                           std::erase(name, '-');
                           return name;
                         });

// The page-cut sweep: a test database cut after a whole page, as a copy
// broken off or a disk that lost its end leaves it. Each cut either reads
// every value of every table as the whole file does, or ends with an error;
// the command line either writes the same song files as from the whole file,
// or ends with exit status 1. ./test.sh cuts after every 7th page;
// scripts/page-cuts.sh after every page.
struct PageCutCase {
  const char *fixture;
  const char *table; // the one converted
};

void PrintTo(const PageCutCase &c, std::ostream *out) { *out << c.fixture; }

// Every song file in `directory`, name and content.
std::map<std::string, std::string> SongFilesIn(const fs::path &directory) {
  std::map<std::string, std::string> files;
  if (fs::exists(directory))
    for (const std::string &name : FileNames(directory))
      files[name] = ReadBytes(directory / name);
  return files;
}

class PageCuts : public testing::TestWithParam<PageCutCase> {};

TEST_P(PageCuts, EachCutReadsEverythingOrFails) {
  constexpr std::size_t kPage = 4096; // every test database is Jet 4 or later
  const std::size_t step = std::getenv("TABULIFT_EVERY_PAGE_CUT") ? 1 : 7;
  TempDir dir;
  const fs::path whole = kFixtures / GetParam().fixture;
  std::string expected;
  ASSERT_TRUE(ReadEverything(whole, &expected).ends_with(" rows"));
  ASSERT_EQ(RunCli({"convert", whole.string(), GetParam().table, (dir.path() / "whole").string()}).ExitCode, 0);
  const auto expectedFiles = SongFilesIn(dir.path() / "whole");

  const std::string bytes = ReadBytes(whole);
  const fs::path file = dir.path() / "cut.mdb";
  int converted = 0, failed = 0;
  for (std::size_t cut = kPage; cut < bytes.size(); cut += step * kPage) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    std::string values;
    const std::string result = ReadEverything(file, &values);
    if (result.ends_with(" rows"))
      EXPECT_EQ(values, expected) << "read whole after a cut at page " << cut / kPage;
    else
      EXPECT_NE(result.find("'" + file.string() + "'"), std::string::npos) << result;

    const fs::path songs = dir.path() / ("songs-" + std::to_string(cut / kPage));
    const TCliRun run = RunCli({"convert", file.string(), GetParam().table, songs.string()});
    if (run.ExitCode == 0) {
      EXPECT_EQ(SongFilesIn(songs), expectedFiles) << "converted after a cut at page " << cut / kPage;
      ++converted;
    } else {
      EXPECT_EQ(run.ExitCode, 1) << run.Err;
      EXPECT_NE(run.Err.find("'" + file.string() + "'"), std::string::npos) << run.Err;
      ++failed;
    }
    fs::remove_all(songs);
  }
  EXPECT_GT(failed, 0); // the sweep reached the table's rows
  RecordProperty("converted", converted);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PageCuts,
                         testing::Values(PageCutCase{"lieder.mdb", "Lieder"}, PageCutCase{"lieder2003.mdb", "Lieder"},
                                         PageCutCase{"lieder.accdb", "Lieder"}, PageCutCase{"overflow.mdb", "Lieder"},
                                         PageCutCase{"typen.mdb", "Typen"},
                                         // its saved queries run over the tables read
                                         PageCutCase{"lieder-abfragen.mdb", "Lieder"}),
                         [](const testing::TestParamInfo<PageCutCase> &info) {
                           std::string name = info.param.fixture;
                           std::erase_if(name, [](char c) { return c == '.' || c == '-'; });
                           return name;
                         });
