// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/ChildProcess.h"

#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>

#include "util/ChildProcess.h"

// A forked copy, not a spawned child: the kernel carries the peak of the
// memory the child starts in over into its figure. A spawned child starts in
// the caller's memory and so reports at least the caller's whole peak; a
// forked one starts in a copy of what the caller holds at that moment.
long RunChild(const std::vector<std::string> &command, const std::filesystem::path &output) {
  rusage usage{};
  int status = 0;
  try {
    TChildProcess child(command, {"/dev/null", output, "/dev/null", {}}, true);
    status = child.Wait(&usage);
  } catch (const std::system_error &error) {
    throw std::runtime_error(command[0] + " cannot be run: " + error.code().message());
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(command[0] + " failed (status " + std::to_string(status) + ")");
  return usage.ru_maxrss;
}

long SelfPeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
