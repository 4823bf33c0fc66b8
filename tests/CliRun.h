// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built tabulift-cli (TABULIFT_CLI) as a user would: no input, what it
// prints to stdout and stderr, and its exit status.

#include <string>
#include <vector>

#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "util/ChildProcess.h"

struct TCliRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// `launcher` runs before the program and is handed it and its arguments
// (e.g. a shell that sets limits first).
inline TCliRun RunCli(std::vector<std::string> arguments, const std::vector<std::string> &launcher = {}) {
  TempDir dir;
  const std::filesystem::path out = dir.path() / "out", err = dir.path() / "err";
  arguments.insert(arguments.begin(), TABULIFT_CLI);
  arguments.insert(arguments.begin(), launcher.begin(), launcher.end());
  TCliRun run;
  const int status = TChildProcess(arguments, {{}, out, err, {}}).Wait();
  if (EndedNormally(status))
    run.ExitCode = ExitCodeOf(status);
  run.Out = ReadBytes(out);
  run.Err = ReadBytes(err);
  return run;
}
