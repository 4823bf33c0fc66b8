// SPDX-License-Identifier: GPL-3.0-or-later
// tabulift-bench: how fast the conversion runs and how much memory it takes,
// against what libmdb and the file system can do at best. Every time is the
// best of several runs; the runs of the figures take turns, so that a burst of
// load elsewhere on the machine falls on all of them alike.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <limits>
#include <sched.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

#include "bench/ChildProcess.h"
#include "bench/LibmdbFloor.h"
#include "bench/SnapshotMemory.h"
#include "bench/WriteFloors.h"
#include "bench/ViewBench.h"
#include "import/ColumnPresets.h"
#include "import/ImportRun.h"
#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kTable = "Lieder";

// A folder of its own under the system's temporary folder, removed at the end.
class TScratchFolder {
public:
  TScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tabulift-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    FPath = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  TScratchFolder(const TScratchFolder &) = delete;
  TScratchFolder &operator=(const TScratchFolder &) = delete;

  const fs::path &Path() const { return FPath; }

private:
  fs::path FPath;
};

void OpenTable(TADOConnection &connection, TADOTable &table, const fs::path &database,
               TCursorType cursor) {
  connection.SetDatabaseFile(database);
  table.SetConnection(&connection);
  table.SetTableName(kTable);
  table.SetCursorType(cursor);
  table.Open();
}

long long ReadThroughDataLayer(const fs::path &database, TCursorType cursor) {
  TADOConnection connection;
  TADOTable table;
  OpenTable(connection, table, database, cursor);
  const int fields = static_cast<int>(table.Fields().size());
  long long bytes = 0;
  for (table.First(); !table.Eof(); table.Next())
    for (int field = 0; field < fields; ++field)
      bytes += static_cast<long long>(table.AsString(field).size());
  return bytes;
}

// As tabulift-cli convert: a forward-only cursor, the columns as preset.
TImportResult Convert(const fs::path &database, const fs::path &target) {
  TADOConnection connection;
  TADOTable table;
  OpenTable(connection, table, database, TCursorType::ctOpenForwardOnly);
  return RunImport(target, ChosenColumns(PresetColumnChoosers(table.Fields())), table);
}

struct TFigure {
  std::string Label;
  std::function<void()> Prepare; // untimed, before each run
  std::function<void()> Run;
  double Best = std::numeric_limits<double>::infinity();
};

double Seconds(const std::function<void()> &run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each run starts with nothing of the last one left to write back: otherwise
// the disk's flushing of one figure's files falls into the next figure's time.
void MeasureInTurns(std::vector<TFigure> &figures, int repeat) {
  for (int round = 0; round < repeat; ++round)
    for (TFigure &figure : figures) {
      if (figure.Prepare)
        figure.Prepare();
      sync();
      figure.Best = std::min(figure.Best, Seconds(figure.Run));
    }
}

// Runs `run` with this process and the reader processes it starts on one
// core, as on a machine whose other core is busy.
std::function<void()> OnOneCore(std::function<void()> run) {
  return [run = std::move(run)] {
    cpu_set_t all, one;
    sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
    run();
    sched_setaffinity(0, sizeof all, &all);
  };
}

// Makes every file of `folder` differ from what the conversion writes, keeping
// its size: the run has to read each one whole to tell.
void ChangeEveryFile(const fs::path &folder) {
  for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
    const int descriptor = open(entry.path().c_str(), O_WRONLY);
    if (descriptor < 0 || pwrite(descriptor, "%", 1, static_cast<off_t>(entry.file_size()) - 3) != 1 ||
        close(descriptor) != 0)
      throw std::runtime_error("cannot change " + entry.path().string() + ": " + std::strerror(errno));
  }
}

// The smallest peak resident memory of `repeat` runs of tabulift-cli convert.
long PeakKilobytes(const fs::path &database, const fs::path &target, int repeat) {
  long best = std::numeric_limits<long>::max();
  for (int round = 0; round < repeat; ++round) {
    fs::remove_all(target);
    best = std::min(best, RunChild({TABULIFT_CLI, "convert", database.string(), kTable, target.string()}));
  }
  if (best <= SelfPeakKilobytes())
    throw std::runtime_error("tabulift-cli's peak memory cannot be told from the benchmark's own");
  return best;
}

std::string Machine() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line, cpu = "unknown processor";
  while (std::getline(cpuinfo, line))
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  utsname system{};
  uname(&system);
  return cpu + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores, " + system.sysname + " " +
         system.release;
}

struct TRatio {
  std::string Label;
  double Value;
  double Target;
};

void PrintReport(const std::vector<TFigure> &figures, const std::vector<std::pair<std::string, double>> &memory,
                 long rows, std::size_t files, std::size_t fileBytes, int repeat, const std::vector<TRatio> &ratios) {
  std::printf("Tabulift benchmark: table %s, %ld rows, %zu files of %.1f MB written; best of %d runs\n",
              kTable, rows, files, static_cast<double>(fileBytes) / 1e6, repeat);
  std::printf("Machine: %s\n\n", Machine().c_str());
  std::printf("| figure | best |\n|---|---:|\n");
  for (const TFigure &figure : figures)
    std::printf("| %s | %.3f s |\n", figure.Label.c_str(), figure.Best);
  for (const auto &[label, megabytes] : memory)
    std::printf("| %s | %.1f MB |\n", label.c_str(), megabytes);
  std::printf("\n| ratio | measured | target | |\n|---|---:|---:|---|\n");
  for (const TRatio &ratio : ratios)
    std::printf("| %s | %.2f | <= %.2f | %s |\n", ratio.Label.c_str(), ratio.Value, ratio.Target,
                ratio.Value <= ratio.Target ? "met" : "MISSED");
}

double Megabytes(double kilobytes) { return kilobytes / 1024.0; }

int RunBenchmark(int repeat) {
  TScratchFolder scratch;
  const fs::path database = scratch.Path() / "bench-20000.mdb";
  std::fprintf(stderr, "Unpacking %s ...\n", TABULIFT_BENCH_DATA);
  RunChild({"/usr/bin/xz", "--decompress", "--stdout", TABULIFT_BENCH_DATA}, database);

  // Memory first, while the benchmark itself is small (RunChild).
  const fs::path songs = scratch.Path() / "songs";
  std::fprintf(stderr, "Measuring the peak memory of tabulift-cli convert and of the static cursor ...\n");
  const long bigKilobytes = PeakKilobytes(database, songs, repeat);
  const long smallKilobytes = PeakKilobytes(TABULIFT_SMALL_DATABASE, songs, repeat);
  // The static cursor's fixed part: the program holding the 12 rows of the example.
  const TSnapshotMemory fixed = MeasureSnapshot(TABULIFT_SMALL_DATABASE, kTable, 0, scratch.Path(), repeat);
  const TSnapshotMemory table = MeasureSnapshot(database, kTable, 0, scratch.Path(), repeat);
  constexpr long kManyRows = 250000;
  const TSnapshotMemory many = MeasureSnapshot(database, kTable, kManyRows, scratch.Path(), 1);
  const auto snapshotRatio = [&fixed](const TSnapshotMemory &memory) {
    return 1024.0 * static_cast<double>(memory.PeakKilobytes - fixed.PeakKilobytes) /
           static_cast<double>(memory.ShownBytes);
  };

  // The view's engine run on its own, in a process of its own (this program
  // again), and the text of the table it reads.
  std::fprintf(stderr, "Measuring the peak memory of the view's engine run ...\n");
  long viewKilobytes = std::numeric_limits<long>::max();
  for (int round = 0; round < repeat; ++round)
    viewKilobytes = std::min(viewKilobytes, RunChild({"/proc/self/exe", "--view-only", database.string()}));
  const long long textBytes = ReadThroughDataLayer(database, TCursorType::ctOpenForwardOnly);

  // One conversion first, untimed: it warms the caches and gives the files
  // the write floors write.
  fs::remove_all(songs);
  const TImportResult reference = Convert(database, songs);
  const fs::path floorFolder = scratch.Path() / "floor", again = scratch.Path() / "again",
                 changed = scratch.Path() / "changed";
  const std::vector<TFileToWrite> files = FilesLike(songs, floorFolder);
  const std::vector<TFileToWrite> filesOverExisting = FilesLike(songs, again);
  std::size_t fileBytes = 0;
  for (const TFileToWrite &file : files)
    fileBytes += file.Size;
  Convert(database, again);
  Convert(database, changed);

  const auto freshFloor = [&] { fs::remove_all(floorFolder); };
  std::vector<TFigure> figures = {
      {"read floor: libmdb alone", {}, [&] { ReadWithLibmdb(database, kTable); }},
      {"write floor: open, write, close, rename", freshFloor, [&] { WriteFilesRenamed(floorFolder, files); }},
      {"write floor: open(O_TMPFILE), write, linkat, close", freshFloor,
       [&] { WriteFilesUnnamed(floorFolder, files); }},
      {"write floor over existing files: open, write, close, rename", {},
       [&] { WriteFilesRenamed(again, filesOverExisting); }},
      {"data layer, forward-only cursor", {}, [&] { ReadThroughDataLayer(database, TCursorType::ctOpenForwardOnly); }},
      {"data layer, static cursor", {}, [&] { ReadThroughDataLayer(database, TCursorType::ctStatic); }},
      {"conversion: import run into an empty folder", [&] { fs::remove_all(songs); }, [&] { Convert(database, songs); }},
      {"re-run, unchanged", [&] { Convert(database, songs); }, [&] { Convert(database, songs); }},
      {"re-run, every song changed", [&] { ChangeEveryFile(changed); }, [&] { Convert(database, changed); }},
      {"one core: read floor", {}, OnOneCore([&] { ReadWithLibmdb(database, kTable); })},
      {"one core: write floor, O_TMPFILE", freshFloor, OnOneCore([&] { WriteFilesUnnamed(floorFolder, files); })},
      {"one core: conversion into an empty folder", [&] { fs::remove_all(songs); },
       OnOneCore([&] { Convert(database, songs); })},
      {"view: engine run (load, join with 500 rows, sort), every value read", {},
       [&] {
         if (ReadView(database) != reference.RowsRead)
           throw std::runtime_error("the view lost rows");
       }},
  };
  std::fprintf(stderr, "Measuring, %d runs of each figure ...\n", repeat);
  MeasureInTurns(figures, repeat);

  const auto best = [&figures](std::string_view label) {
    for (const TFigure &figure : figures)
      if (figure.Label == label)
        return figure.Best;
    throw std::logic_error("no figure " + std::string(label));
  };
  const double readFloor = best("read floor: libmdb alone"),
               unnamedFloor = best("write floor: open(O_TMPFILE), write, linkat, close"),
               conversion = best("conversion: import run into an empty folder");
  const std::string rowsText = std::to_string(reference.RowsRead);
  const std::vector<TRatio> ratios = {
      {"data layer (forward-only) / read floor", best("data layer, forward-only cursor") / readFloor, 1.3},
      {"data layer (static) / read floor", best("data layer, static cursor") / readFloor, 1.6},
      {"conversion / (read floor + O_TMPFILE write floor)", conversion / (readFloor + unnamedFloor), 1.1},
      {"one core: conversion / (read floor + O_TMPFILE write floor)",
       best("one core: conversion into an empty folder") /
           (best("one core: read floor") + best("one core: write floor, O_TMPFILE")),
       1.1},
      {"re-run unchanged / conversion", best("re-run, unchanged") / conversion, 0.5},
      {"re-run every song changed / write floor over existing files",
       best("re-run, every song changed") / best("write floor over existing files: open, write, close, rename"), 1.3},
      {"peak memory, " + rowsText + " rows / 12 rows",
       static_cast<double>(bigKilobytes) / static_cast<double>(smallKilobytes), 1.2},
      {"static cursor above its fixed part / shown text, " + rowsText + " rows", snapshotRatio(table), 1.2},
      {"static cursor above its fixed part / shown text, 250000 rows", snapshotRatio(many), 1.2},
      // A view's conversion is the table's with the engine's run before the
      // first row: counted here as the two added, an upper bound.
      {"view conversion (conversion + engine run) / conversion",
       (conversion + best("view: engine run (load, join with 500 rows, sort), every value read")) / conversion, 2.0},
      {"peak memory of the view's engine run / the table's text",
       static_cast<double>(viewKilobytes) * 1024.0 / static_cast<double>(textBytes), 3.0},
  };
  const std::vector<std::pair<std::string, double>> memory = {
      {"peak memory of tabulift-cli convert, " + rowsText + " rows", Megabytes(bigKilobytes)},
      {"peak memory of tabulift-cli convert, 12 rows", Megabytes(smallKilobytes)},
      {"static cursor as the window keeps it, 12 rows (the fixed part)", Megabytes(fixed.PeakKilobytes)},
      {"static cursor as the window keeps it, " + rowsText + " rows (shown text " +
           std::to_string(table.ShownBytes / 1000000) + " MB)",
       Megabytes(table.PeakKilobytes)},
      {"static cursor, 250000 rows, the table's rows again and again (shown text " +
           std::to_string(many.ShownBytes / 1000000) + " MB)",
       Megabytes(many.PeakKilobytes)},
      {"peak memory of the view's engine run, " + rowsText + " rows", Megabytes(viewKilobytes)},
      {"the table's text (every value as the data layer gives it)", textBytes / 1048576.0},
  };
  PrintReport(figures, memory, reference.RowsRead, files.size(), fileBytes, repeat, ratios);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  CLI::App app{"Measures the conversion of " TABULIFT_BENCH_DATA
               " against libmdb and the file system alone, and the peak memory of tabulift-cli convert.",
               "tabulift-bench"};
  int repeat = 7;
  app.add_option("--repeat", repeat, "Runs of each figure; the best counts")->check(CLI::PositiveNumber);
  std::vector<std::string> snapshot; // the child of the static cursor's memory figure
  app.add_option("--snapshot", snapshot)->expected(3)->group("");
  std::string viewOnly;
  app.add_option("--view-only", viewOnly, "Only the view's engine run over DB (for its peak memory)")
      ->type_name("DB");
  CLI11_PARSE(app, argc, argv);
  try {
    if (!snapshot.empty())
      return KeepSnapshot(snapshot[0], snapshot[1], std::stol(snapshot[2]));
    if (!viewOnly.empty())
      return ReadView(viewOnly) > 0 ? 0 : 1;
    return RunBenchmark(repeat);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "tabulift-bench: %s\n", error.what());
    return 1;
  }
}
