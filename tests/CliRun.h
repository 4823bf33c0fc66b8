#pragma once
// Runs the built tabulift-cli (TABULIFT_CLI) as a user would: no input, what it
// prints to stdout and stderr, and its exit status.

#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "util/ChildProcess.h"

struct TCliRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

inline TCliRun RunCli(std::vector<std::string> arguments) {
  TempDir dir;
  const std::filesystem::path out = dir.path() / "out", err = dir.path() / "err";
  arguments.insert(arguments.begin(), TABULIFT_CLI);
  TCliRun run;
  const int status = TChildProcess(arguments, {"/dev/null", out, err, {}}).Wait();
  if (WIFEXITED(status))
    run.ExitCode = WEXITSTATUS(status);
  run.Out = ReadBytes(out);
  run.Err = ReadBytes(err);
  return run;
}
