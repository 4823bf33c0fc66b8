// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built tabulift-cli as a user would and checks what it prints and returns.

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "tests/CliRun.h"
#include "tests/GermanLocale.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const auto *const kGerman = testing::AddGlobalTestEnvironment(new GermanLocaleEnvironment);

const std::string kDatabase = std::string(TABULIFT_FIXTURES) + "/lieder.mdb";

} // namespace

struct CliCase {
  const char *name;
  std::vector<std::string> arguments; // "{db}" is lieder.mdb, "{dir}" a fresh directory
  int exitCode;
  std::string out;    // what stdout holds exactly, or (with outPart) a part of it
  bool outPart;
  std::string errPart; // a part of stderr; empty: stderr stays empty
};

void PrintTo(const CliCase &c, std::ostream *out) { *out << c.name; }

class CommandLine : public testing::TestWithParam<CliCase> {};

TEST_P(CommandLine, AnswersWithItsOutputAndExitStatus) {
  TempDir dir;
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string &argument : arguments)
    argument = argument == "{db}" ? kDatabase : argument == "{dir}" ? (dir.path() / "songs").string() : argument;
  const TCliRun run = RunCli(arguments);

  EXPECT_EQ(run.ExitCode, GetParam().exitCode);
  if (GetParam().outPart)
    EXPECT_NE(run.Out.find(GetParam().out), std::string::npos) << run.Out;
  else
    EXPECT_EQ(run.Out, GetParam().out);
  if (GetParam().errPart.empty())
    EXPECT_EQ(run.Err, "");
  else
    EXPECT_NE(run.Err.find(GetParam().errPart), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::Values(
  CliCase{"Tables", {"tables", "{db}"}, 0, "Leer\nLieder\nSongs\n", false, ""},
  CliCase{"Columns", {"columns", "{db}", "Songs"}, 0,
          "SongID\tnumber\tquickfind\nTitle\ttext\ttitle\nAuthor\ttext\tauthor\nMusic\ttext\tmelody\n"
          "Translator\ttext\ttranslation\nCopyright\ttext\tcopyright\nKeywords\ttext\tkeywords\nKey\ttext\n"
          "Songbook\ttext\tsongbook\nCCLI Number\tnumber\tccli\nLyrics\tmemo\ttext\nNotes\tmemo\n", false, ""},
  CliCase{"ColumnsFedTwice", {"columns", "{db}", "Lieder"}, 0, "Titel\ttext\ttitle\nOriginaltitel\ttext\totitle\n"
          "Text\ttext\tauthor\n", true, ""},
  CliCase{"Convert", {"convert", "{db}", "Lieder", "{dir}"}, 0,
          "Zeilen: 12, geschrieben: 10, unverändert: 0, ohne Liedtext: 2, umbenannt: 1\n", false, ""},
  CliCase{"ConvertUnmappingTheText", {"convert", "--map", "text=", "{db}", "Lieder", "{dir}"}, 0,
          "Zeilen: 12, geschrieben: 0, unverändert: 0, ohne Liedtext: 12, umbenannt: 0\n", false, ""},
  CliCase{"ConvertAnEmptyTable", {"convert", "{db}", "Leer", "{dir}"}, 0,
          "Zeilen: 0, geschrieben: 0, unverändert: 0, ohne Liedtext: 0, umbenannt: 0\n", false, ""},
  CliCase{"UnknownColumn", {"convert", "{db}", "Lieder", "{dir}", "--map", "bible=Nope"}, 1, "", false,
          "Tabelle 'Lieder': Spalte 'Nope' nicht gefunden."},
  CliCase{"UnknownTable", {"columns", "{db}", "Nope"}, 1, "", false, "'Nope'"},
  CliCase{"MissingDatabase", {"tables", "/nowhere/lieder.mdb"}, 1, "", false,
          "Die Datei '/nowhere/lieder.mdb' wurde nicht gefunden."},
  CliCase{"NoCommand", {}, 2, "", false, "Es fehlt ein Befehl: tables, columns, rows oder convert.\nMehr dazu mit --help."},
  CliCase{"MissingArgument", {"convert", "{db}", "Lieder"}, 2, "", false, "Es fehlt das Argument TARGETDIR."},
  CliCase{"EmptyTargetDirectory", {"convert", "{db}", "Lieder", ""}, 2, "", false, "TARGETDIR: darf nicht leer sein"},
  CliCase{"OptionWithoutValue", {"convert", "{db}", "Lieder", "{dir}", "--map"}, 2, "", false,
          "Bei --map fehlt der Wert."},
  CliCase{"UnknownField", {"convert", "{db}", "Lieder", "{dir}", "--map", "tune=Melodie"}, 2, "", false,
          "'tune=Melodie' ist kein FIELD=COLUMN"},
  CliCase{"MapWithoutColumn", {"convert", "{db}", "Lieder", "{dir}", "--map", "title"}, 2, "", false,
          "'title' ist kein FIELD=COLUMN"},
  CliCase{"UnknownOption", {"tables", "{db}", "--all"}, 2, "", false, "Unerwartetes Argument: --all"},
  CliCase{"RowsOfATable", {"rows", "{db}", "Songs", "--limit", "1"}, 0,
          "SongID\tTitle\tAuthor\tMusic\tTranslator\tCopyright\tKeywords\tKey\tSongbook\tCCLI Number\tLyrics\t"
          "Notes\n1\t", true, ""},
  CliCase{"RowsOfAnEmptyTable", {"rows", "{db}", "Leer"}, 0, "ID\tTitel\tOriginaltitel\tText\tMelodie\t\xC3\x9C" "bersetzung\t"
          "Copyright\tStichw\xC3\xB6rter\tTonart\tBibelstelle\tLiederbuch\tCCLI\tLiedtext\n", false, ""},
  CliCase{"RowsOfAnUnknownTable", {"rows", "{db}", "Nope"}, 1, "", false, "'Nope'"},
  CliCase{"RowsWithANegativeLimit", {"rows", "{db}", "Leer", "--limit", "-1"}, 2, "", false,
          "'-1' ist keine Zahl von 0 an"},
  CliCase{"Help", {"--help"}, 0, "tabulift-cli convert examples/lieder.mdb Lieder /tmp/songs", true, ""},
  CliCase{"HelpShowsRows", {"--help"}, 0, "tabulift-cli rows examples/lieder.mdb Lieder --limit 5", true, ""},
  CliCase{"ConvertHelp", {"convert", "--help"}, 0, "FIELD: text, title, otitle, author", true, ""},
  CliCase{"ConvertHelpShowsTheEncodings", {"convert", "--help"}, 0, "--encoding KODIERUNG", true, ""},
  CliCase{"UnknownEncoding", {"convert", "{db}", "Lieder", "{dir}", "--encoding", "latin1"}, 2, "", false,
          "'latin1' ist keine der Kodierungen auto, windows-1252, utf-8"}));

// CLI11's own words are German too.
TEST(CommandLine, HelpSpeaksGermanThroughout) {
  for (const std::vector<std::string> &arguments :
       {std::vector<std::string>{"--help"}, {"tables", "--help"}, {"columns", "--help"}, {"rows", "--help"},
        {"convert", "--help"}}) {
    const TCliRun run = RunCli(arguments);
    EXPECT_EQ(run.ExitCode, 0);
    for (const char *german : {"Aufruf: tabulift-cli", "Optionen:", "-h,--help                   Diese Hilfe zeigen und beenden"})
      EXPECT_NE(run.Out.find(german), std::string::npos) << german << " in\n" << run.Out;
    for (const char *english : {"Usage", "Options", "Positionals", "Subcommands", "REQUIRED", "Print this help"})
      EXPECT_EQ(run.Out.find(english), std::string::npos) << english << " in\n" << run.Out;
  }
}

TEST(CommandLine, MapsColumnsGivenInUtf8AfterNoPresets) {
  TempDir dir;
  const TCliRun run = RunCli({"convert", kDatabase, "Lieder", dir.path().string(), "--no-presets", "--map",
                              "text=Liedtext", "--map", "translation=\xC3\x9C" "bersetzung"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ReadBytes(dir.path() / "Stille Nacht heilige Nacht.sng"),
            "#Translation=John Freeman Young\r\n#Editor=Tabulift 1.0\r\n---\r\nStille Nacht, heilige Nacht!\r\n"
            "Alles schl\xE4" "ft; einsam wacht\r\n");
}

// Converting again into the same folder writes only what changed; the summary
// counts the rest as unchanged.
TEST(CommandLine, ConvertingAgainCountsTheUnchangedFiles) {
  TempDir dir;
  ASSERT_EQ(RunCli({"convert", kDatabase, "Lieder", dir.path().string()}).ExitCode, 0);
  std::ofstream(dir.path() / "Stille Nacht heilige Nacht.sng", std::ios::app) << "edited by hand\r\n";
  const TCliRun run = RunCli({"convert", kDatabase, "Lieder", dir.path().string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, "Zeilen: 12, geschrieben: 1, unver\xC3\xA4ndert: 9, ohne Liedtext: 2, umbenannt: 1\n");
}

TEST(CommandLine, AnErrorKeepsTheFilesWrittenBeforeAndSaysHowMany) {
  TempDir dir;
  fs::create_directories(dir.path() / "Stille Nacht heilige Nacht.sng");
  const TCliRun run = RunCli({"convert", kDatabase, "Lieder", dir.path().string()});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "tabulift-cli: Die Datei '" + (dir.path() / "Stille Nacht heilige Nacht.sng").string() +
                         "' kann nicht angelegt werden: Ist ein Verzeichnis.\n"
                         "Abgebrochen nach 4 geschriebenen Dateien.\n");
  EXPECT_EQ(FileNames(dir.path()).size(), 5u); // rows 1 to 4 and the directory in the way
}

// tabulift-cli converting the 20,000 songs of the benchmark database, its
// progress bar on a terminal whose output the test has stopped, as Ctrl-S
// does: the program writes the first song, then waits in its first progress
// output until the test lets the terminal go on. A signal sent meanwhile thus
// reaches it in the middle of the run, however fast the machine is.
class HeldConversion {
public:
  explicit HeldConversion(const fs::path &target) {
    const fs::path database = FDatabaseFolder.path() / "bench-20000.mdb";
    const std::string unpack = "xz -dc '" TABULIFT_BENCH_DATABASE "' > '" + database.string() + "'";
    if (std::system(unpack.c_str()) != 0)
      throw std::runtime_error(unpack);
    FMaster = posix_openpt(O_RDWR | O_NOCTTY);
    if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0)
      throw std::runtime_error("no terminal");
    FTerminal = open(ptsname(FMaster), O_RDWR | O_NOCTTY | O_CLOEXEC); // the program gets it as stderr only
    if (FTerminal < 0 || fcntl(FMaster, F_SETFD, FD_CLOEXEC) != 0 || tcflow(FTerminal, TCOOFF) != 0)
      throw std::runtime_error("no terminal to stop");
    Spawn({TABULIFT_CLI, "convert", database.string(), "Lieder", target.string()});
    WaitForTheFirstSong(target);
  }
  ~HeldConversion() {
    FProgram.reset(); // killed, if it still runs
    if (FTerminal >= 0)
      close(FTerminal);
    if (FMaster >= 0)
      close(FMaster);
  }

  pid_t Pid() const { return FPid; }

  // To the program alone, or to its process group as a terminal's Ctrl-C does.
  void Signal(int signal, bool wholeGroup) { kill(wholeGroup ? -FPid : FPid, signal); }

  // Lets the terminal go on and waits for the end: the exit status (-1 when a
  // signal ended the program), stdout, and what reached the terminal.
  TCliRun Finish() {
    tcflow(FTerminal, TCOON);
    const int status = FProgram->Wait();
    close(FTerminal); // with no writer left, reading ends after the last byte
    FTerminal = -1;
    TCliRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadBytes(FOutput.path() / "out");
    char buffer[4096];
    for (ssize_t got; (got = read(FMaster, buffer, sizeof buffer)) > 0;)
      run.Err.append(buffer, static_cast<std::size_t>(got));
    return run;
  }

private:
  void Spawn(const std::vector<std::string> &arguments) {
    FProgram.emplace(arguments, TChildSetup{"/dev/null", FOutput.path() / "out", "/dev/null", {{FTerminal, 2}}, true});
    FPid = FProgram->Id();
  }

  // The song appears at once when it is renamed into place; the program has
  // set up its signals before. The deadline only keeps a broken program from
  // holding the test forever.
  void WaitForTheFirstSong(const fs::path &target) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    const auto hasASong = [&] {
      std::error_code ignored;
      for (const auto &entry : fs::directory_iterator(target, ignored))
        if (entry.path().extension() == ".sng")
          return true;
      return false;
    };
    while (!hasASong()) {
      if (FProgram->Ended())
        throw std::runtime_error("tabulift-cli ended before its first song");
      if (std::chrono::steady_clock::now() > deadline) {
        FProgram.reset();
        throw std::runtime_error("tabulift-cli wrote no song");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  TempDir FDatabaseFolder, FOutput;
  int FMaster = -1, FTerminal = -1;
  std::optional<TChildProcess> FProgram;
  pid_t FPid = 0; // still known once it has ended
};

struct SignalCase {
  const char *name;
  int signal;
  bool wholeGroup;
  int exitCode;
};

void PrintTo(const SignalCase &c, std::ostream *out) { *out << c.name; }

class StoppingSignals : public testing::TestWithParam<SignalCase> {};

// The run stops after the song it is writing: the summary so far, marked
// "abgebrochen", the exit status the shell gives the signal, every song
// counted there on disk and no temporary file left.
TEST_P(StoppingSignals, EndTheRunWithTheSummarySoFar) {
  TempDir dir;
  HeldConversion conversion(dir.path());
  conversion.Signal(GetParam().signal, GetParam().wholeGroup);
  const TCliRun run = conversion.Finish();
  EXPECT_EQ(run.ExitCode, GetParam().exitCode);
  EXPECT_EQ(run.Out, "Zeilen: 1, geschrieben: 1, unverändert: 0, ohne Liedtext: 0, umbenannt: 0, abgebrochen\n");
  EXPECT_NE(run.Err.find("tabulift-cli: Abgebrochen durch das Signal " + std::string(GetParam().name)),
            std::string::npos) << run.Err;
  const Names files = FileNames(dir.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files.front().ends_with(".sng")) << files.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppingSignals, testing::Values(
  SignalCase{"SIGINT", SIGINT, true, 130},
  SignalCase{"SIGTERM", SIGTERM, false, 143},
  SignalCase{"SIGHUP", SIGHUP, false, 129}),
  [](const auto &info) { return info.param.name; });

// A run killed outright may leave its temporary file; the next run into the
// folder removes it, but not that of a process still running.
TEST(CommandLine, TheNextRunRemovesTheTemporaryFilesOfAKilledRun) {
  TempDir dir;
  pid_t killed = 0;
  {
    HeldConversion conversion(dir.path());
    killed = conversion.Pid();
    conversion.Signal(SIGKILL, true);
    EXPECT_EQ(conversion.Finish().ExitCode, -1);
  }
  const std::string leftover = ".tabulift-" + std::to_string(killed) + ".tmp";
  const std::string running = ".tabulift-" + std::to_string(getpid()) + ".tmp";
  for (const std::string &name : {leftover, running})
    std::ofstream(dir.path() / name) << "";

  const TCliRun run = RunCli({"convert", kDatabase, "Lieder", dir.path().string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const Names files = FileNames(dir.path());
  EXPECT_EQ(std::count(files.begin(), files.end(), leftover), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), running), 1);
}

// Any name the file system allows opens, ";" and "=" in it too.
TEST(CommandLine, ADatabaseWhoseNameHoldsASemicolonOpens) {
  TempDir dir;
  const fs::path database = dir.path() / "semi;Persist Security Info=True.mdb";
  fs::copy_file(kDatabase, database);
  const TCliRun run = RunCli({"convert", database.string(), "Lieder", (dir.path() / "songs").string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(FileNames(dir.path() / "songs").size(), 10u);
}

// The reader program is looked for beside the running program: a copy of
// tabulift-cli beside a stand-in reader that notes each job and hands it on
// to the real one shows which readers a command starts. Only `tables` reads
// the list of tables; a table's commands start the reader of its rows alone.
struct ReaderStartCase {
  const char *name;
  std::vector<std::string> arguments; // "{db}" is lieder.mdb, "{dir}" a fresh directory
  std::string jobs;                   // one line per reader started, its job
};

void PrintTo(const ReaderStartCase &c, std::ostream *out) { *out << c.name; }

class ReaderStarts : public testing::TestWithParam<ReaderStartCase> {};

TEST_P(ReaderStarts, OnlyForWhatTheCommandReads) {
  TempDir dir;
  const fs::path cli = dir.path() / "tabulift-cli", jobs = dir.path() / "jobs";
  fs::copy_file(TABULIFT_CLI, cli);
  const fs::path reader = fs::path(TABULIFT_CLI).parent_path() / "tabulift-reader";
  // The reader's arguments: its memory allowance, the caller's process id, then the job.
  std::ofstream(dir.path() / "tabulift-reader")
      << "#!/bin/sh\necho \"$3\" >> '" << jobs.string() << "'\nexec '" << reader.string() << "' \"$@\"\n";
  fs::permissions(dir.path() / "tabulift-reader", fs::perms::owner_all);

  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string &argument : arguments)
    argument = argument == "{db}" ? kDatabase : argument == "{dir}" ? (dir.path() / "songs").string() : argument;
  // The launcher runs the copy in place of the built program it is handed.
  const TCliRun run = RunCli(arguments, {"/bin/sh", "-c", "shift; exec \"$0\" \"$@\"", cli.string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ReadBytes(jobs), GetParam().jobs);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderStarts, testing::Values(
  ReaderStartCase{"Tables", {"tables", "{db}"}, "tables\n"},
  ReaderStartCase{"Columns", {"columns", "{db}", "Lieder"}, "rows\n"},
  ReaderStartCase{"Rows", {"rows", "{db}", "Lieder"}, "rows\n"},
  ReaderStartCase{"Convert", {"convert", "{db}", "Lieder", "{dir}"}, "rows\n"}));
