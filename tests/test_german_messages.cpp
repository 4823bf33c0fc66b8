// SPDX-License-Identifier: GPL-3.0-or-later
// Every failure a user can meet through tabulift-cli, on a German desktop:
// the message is German, names the file it is about, and holds no English
// sentence, neither ours nor the data layer's nor the C library's.

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>

#include "tests/CliRun.h"
#include "tests/GermanLocale.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "tests/Unpacked.h"

namespace fs = std::filesystem;

namespace {

const auto *const kGerman = testing::AddGlobalTestEnvironment(new GermanLocaleEnvironment);

const fs::path kLieder = fs::path(TABULIFT_FIXTURES) / "lieder.mdb";

// Words that English messages are made of and German ones are not.
const std::regex kEnglish(
    R"(\b(the|is|not|no|cannot|could|can't|unable|found|file|field|error|damaged|table|query|database|read|)"
    R"(write|open|probably|unrecognized|format|operation|dataset|permission|denied|directory|space|left|device|)"
    R"(such|too|large|required|expected|invalid|failed|unknown)\b)",
    std::regex::icase);

// The message without the paths it names, whose folders may be called anything.
std::string WithoutPath(std::string message, const fs::path &path) {
  for (std::size_t at; (at = message.find(path.string())) != std::string::npos;)
    message.erase(at, path.string().size());
  return message;
}

struct FailureCase {
  const char *name;
  // Prepares the case in `dir` and says what to run and which file the message
  // must name (none for a column, whose message names its table).
  std::function<std::pair<std::vector<std::string>, fs::path>(const fs::path &dir)> prepare;
  bool fullDisk = false;
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.name; }

std::vector<std::string> Convert(const fs::path &database, const fs::path &target) {
  return {"convert", database.string(), "Lieder", target.string()};
}

class GermanMessages : public testing::TestWithParam<FailureCase> {};

TEST_P(GermanMessages, NameTheFileAndHoldNoEnglish) {
  TempDir dir;
  const auto [arguments, named] = GetParam().prepare(dir.path());
  // A disk that takes no file past a few KiB: writes fail (EFBIG) rather than
  // the signal ending the program.
  const std::vector<std::string> fullDisk = {"/bin/sh", "-c", R"(trap '' XFSZ; ulimit -f 16; exec "$0" "$@")"};
  const TCliRun run = RunCli(arguments, GetParam().fullDisk ? fullDisk : std::vector<std::string>{});

  EXPECT_EQ(run.ExitCode, 1) << run.Err;
  ASSERT_FALSE(run.Err.empty());
  if (!named.empty())
    EXPECT_NE(run.Err.find(named.string()), std::string::npos) << run.Err;
  std::smatch english;
  const std::string text = WithoutPath(WithoutPath(run.Err, kLieder), dir.path());
  EXPECT_FALSE(std::regex_search(text, english, kEnglish)) << "\"" << english.str() << "\" in: " << run.Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, GermanMessages, testing::Values(
  FailureCase{"MissingFile", [](const fs::path &dir) {
    return std::pair{std::vector<std::string>{"tables", (dir / "fehlt.mdb").string()}, dir / "fehlt.mdb"};
  }},
  FailureCase{"NotADatabase", [](const fs::path &dir) {
    std::ofstream(dir / "liste.mdb") << "Titel;Text\nLobe den Herren;Lobe den Herren, den mächtigen König\n";
    return std::pair{std::vector<std::string>{"tables", (dir / "liste.mdb").string()}, dir / "liste.mdb"};
  }},
  FailureCase{"DamagedFile", [](const fs::path &dir) {
    std::ofstream(dir / "kaputt.mdb", std::ios::binary) << ReadBytes(kLieder).substr(0, 150000);
    return std::pair{std::vector<std::string>{"tables", (dir / "kaputt.mdb").string()}, dir / "kaputt.mdb"};
  }},
  FailureCase{"FolderAsDatabase", [](const fs::path &dir) {
    fs::create_directory(dir / "ordner.mdb");
    return std::pair{std::vector<std::string>{"tables", (dir / "ordner.mdb").string()}, dir / "ordner.mdb"};
  }},
  FailureCase{"UnknownTable", [](const fs::path &) {
    return std::pair{std::vector<std::string>{"columns", kLieder.string(), "Noten"}, kLieder};
  }},
  FailureCase{"UnknownColumn", [](const fs::path &dir) {
    std::vector<std::string> arguments = Convert(kLieder, dir / "Lieder");
    arguments.insert(arguments.end(), {"--map", "bible=Psalm"});
    return std::pair{arguments, fs::path()};
  }},
  FailureCase{"UnwritableFolder", [](const fs::path &dir) {
    std::ofstream(dir / "Lieder") << "a file where the folder should be";
    return std::pair{Convert(kLieder, dir / "Lieder"), dir / "Lieder"};
  }},
  FailureCase{"FullDisk", [](const fs::path &dir) {
    return std::pair{Convert(kLieder, dir / "Lieder"), dir / "Lieder"};
  }, true}),
  [](const auto &info) { return std::string(info.param.name); });

// A shortage of the system's, met by a good file, is said as such: the
// reason is the system's, and the file is neither unrecognized nor damaged.
TEST(SystemShortage, IsNotBlamedOnTheFile) {
  TempDir dir;
  const fs::path longMemo = dir.path() / "langes-memo.mdb"; // one memo of 50 MB
  std::ofstream(longMemo, std::ios::binary) << Unpacked(fs::path(TABULIFT_FIXTURES) / "long-memo.mdb.xz");
  const struct {
    const char *limit;
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {"ulimit -n 5", {"tables", kLieder.string()},
       "Die Datei '" + kLieder.string() + "' kann nicht gelesen werden: Zu viele offene Dateien."},
      {"ulimit -v 200000", Convert(longMemo, dir.path() / "Lieder"),
       "Die Tabelle 'Lieder' in '" + longMemo.string() +
           "' kann nicht gelesen werden: der Arbeitsspeicher reicht nicht aus: das System gibt dem Leseprogramm "
           "weniger, als Tabulift ihm zugesteht."},
  };
  for (const auto &[limit, arguments, reason] : cases) {
    const TCliRun run = RunCli(arguments, {"/bin/sh", "-c", std::string(limit) + R"(; exec "$0" "$@")"});
    EXPECT_EQ(run.ExitCode, 1) << limit;
    EXPECT_NE(run.Err.find(reason), std::string::npos) << limit << ": " << run.Err;
    EXPECT_EQ(run.Err.find("beschädigt"), std::string::npos) << limit << ": " << run.Err;
    EXPECT_EQ(run.Err.find("Nicht erkannt"), std::string::npos) << limit << ": " << run.Err;
  }
}

} // namespace
