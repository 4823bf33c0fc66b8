// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting another program: the one way the project does it (the data layer's
// reader processes, the tests' runs of tabulift-cli, the benchmark's children).

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

// Where the child's standard streams go, descriptors of the caller it gets
// under numbers of its own (one numbered 0, 1 or 2 takes that stream's place),
// and whether it leads a process group of its own (a terminal's Ctrl-C then
// reaches it and its children together). It gets no other descriptor.
struct TChildSetup {
  std::filesystem::path Input = "/dev/null";
  std::filesystem::path Output = "/dev/null"; // created or emptied
  std::filesystem::path Error = "/dev/null";  // created or emptied
  std::vector<std::pair<int, int>> Passed;    // (the caller's descriptor, the child's number)
  bool OwnProcessGroup = false;
};

class TChildProcess {
public:
  // posix_spawn: safe in a program with threads (a fork of the window would
  // copy locks that other threads hold). A child so started has its peak
  // memory counted from the caller's, as it starts in the caller's memory; a
  // `forkedCopy` starts from a copy of it, so that its peak is its own, and
  // is for single-threaded callers only (the benchmark). The program is a
  // path; arguments[0] names it. Raises std::system_error when it cannot start.
  TChildProcess(const std::vector<std::string> &arguments, const TChildSetup &setup = {}, bool forkedCopy = false);
  // Kills the child if it still runs.
  ~TChildProcess();
  TChildProcess(const TChildProcess &) = delete;
  TChildProcess &operator=(const TChildProcess &) = delete;

  pid_t Id() const { return FId; } // for tests: an ended child leaves no process behind
  // The processor time the child has used so far; zero once it has ended.
  std::chrono::nanoseconds CpuTime() const;
  // Waits for the child's end; its wait status, its resource use in `usage`.
  int Wait(rusage *usage = nullptr);
  // Whether the child has ended, without waiting; Wait then gives its status.
  bool Ended();
  // Ends the child at once (SIGKILL) and waits for it; nothing once ended.
  void Kill();

private:
  pid_t FId = -1;
  int FStatus = 0; // once ended and reaped
};
