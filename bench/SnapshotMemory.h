// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The static cursor's memory: a child process (this benchmark run again with
// --snapshot) keeps a table's rows as the window does, so that its peak
// resident memory is the snapshot's plus the program's fixed part.

#include <filesystem>
#include <string>

// In the child: keeps the table's rows `times` over (a whole number of rows:
// `rows` in all, 0 for the table once) in the static cursor's snapshot, each
// value cut as the window's grid cuts it, and prints the bytes of text it
// keeps. `rows` larger than the table takes the table's rows again, read
// forward-only, through the same snapshot code: no database of that size exists.
int KeepSnapshot(const std::filesystem::path &database, const std::string &table, long rows);

struct TSnapshotMemory {
  long PeakKilobytes = 0;
  long long ShownBytes = 0;
};

// Runs the child and returns its peak memory and the text it kept.
TSnapshotMemory MeasureSnapshot(const std::filesystem::path &database, const std::string &table, long rows,
                                const std::filesystem::path &scratch, int repeat);
