// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char **environ;

namespace {

std::vector<char *> ArgumentVector(const std::vector<std::string> &arguments) {
  std::vector<char *> vector;
  for (const std::string &argument : arguments)
    vector.push_back(const_cast<char *>(argument.c_str()));
  vector.push_back(nullptr);
  return vector;
}

const char *StreamFile(const std::filesystem::path &file) { return file.empty() ? "/dev/null" : file.c_str(); }

bool IsPassed(const TChildSetup &setup, int number) {
  return std::any_of(setup.Passed.begin(), setup.Passed.end(),
                     [number](const auto &passed) { return passed.second == number; });
}

int HighestPassed(const TChildSetup &setup) {
  int highest = 2;
  for (const auto &[from, to] : setup.Passed)
    highest = std::max(highest, to);
  return highest;
}

// A descriptor passed under its own number would keep its close-on-exec flag
// through dup2; a copy above every number taken is passed instead.
std::vector<std::pair<int, int>> Movable(const TChildSetup &setup, std::vector<int> &copies) {
  std::vector<std::pair<int, int>> passed;
  for (auto [from, to] : setup.Passed) {
    if (from == to) {
      from = fcntl(from, F_DUPFD_CLOEXEC, HighestPassed(setup) + 1);
      if (from < 0)
        throw std::system_error(errno, std::generic_category(), "fcntl");
      copies.push_back(from);
    }
    passed.emplace_back(from, to);
  }
  return passed;
}

// Runs in the forked copy: only calls that are safe after fork.
[[noreturn]] void ExecuteForked(char *const *argv, const TChildSetup &setup,
                                const std::vector<std::pair<int, int>> &passed) {
  const auto open = [&setup](const std::filesystem::path &file, int flags, int to) {
    if (IsPassed(setup, to))
      return;
    const int descriptor = ::open(StreamFile(file), flags, 0666);
    if (descriptor < 0 || dup2(descriptor, to) < 0)
      _exit(127);
    if (descriptor != to)
      close(descriptor);
  };
  open(setup.Input, O_RDONLY, STDIN_FILENO);
  open(setup.Output, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  open(setup.Error, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  for (const auto &[from, to] : passed)
    if (dup2(from, to) < 0)
      _exit(127);
  if (setup.OwnProcessGroup)
    setpgid(0, 0);
  close_range(static_cast<unsigned>(HighestPassed(setup)) + 1, ~0U, 0);
  execv(argv[0], argv);
  _exit(127);
}

pid_t Spawn(char *const *argv, const TChildSetup &setup, const std::vector<std::pair<int, int>> &passed) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const auto open = [&](const std::filesystem::path &file, int flags, int to) {
    if (!IsPassed(setup, to))
      posix_spawn_file_actions_addopen(&actions, to, StreamFile(file), flags, 0666);
  };
  open(setup.Input, O_RDONLY, STDIN_FILENO);
  open(setup.Output, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  open(setup.Error, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO);
  for (const auto &[from, to] : passed)
    posix_spawn_file_actions_adddup2(&actions, from, to);
  posix_spawn_file_actions_addclosefrom_np(&actions, HighestPassed(setup) + 1);
  // Signals the caller ignores or blocks (SIGPIPE, say) are the child's default again.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                            (setup.OwnProcessGroup ? POSIX_SPAWN_SETPGROUP : 0));
  pid_t id = -1;
  const int error = posix_spawn(&id, argv[0], &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    throw std::system_error(error, std::generic_category(), argv[0]);
  return id;
}

} // namespace

TChildProcess::TChildProcess(const std::vector<std::string> &arguments, const TChildSetup &setup, bool forkedCopy) {
  const std::vector<char *> argv = ArgumentVector(arguments);
  std::vector<int> copies;
  const std::vector<std::pair<int, int>> passed = Movable(setup, copies);
  int error = 0;
  if (forkedCopy) {
    // posix_spawn reports a program that cannot be run; a fork learns it only
    // from the exit status 127, so it looks first.
    if (access(argv[0], X_OK) != 0)
      error = errno;
    else if ((FId = fork()) == 0)
      ExecuteForked(argv.data(), setup, passed);
    else if (FId < 0)
      error = errno;
  } else {
    try {
      FId = Spawn(argv.data(), setup, passed);
    } catch (const std::system_error &spawnError) {
      error = spawnError.code().value();
    }
  }
  for (int copy : copies)
    close(copy);
  if (error != 0) {
    FId = -1;
    throw std::system_error(error, std::generic_category(), arguments.front());
  }
}

TChildProcess::~TChildProcess() { Kill(); }

std::chrono::nanoseconds TChildProcess::CpuTime() const {
  clockid_t clock;
  timespec used{};
  if (FId <= 0 || clock_getcpuclockid(FId, &clock) != 0 || clock_gettime(clock, &used) != 0)
    return {};
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

int TChildProcess::Wait(rusage *usage) {
  if (FId <= 0)
    return FStatus;
  rusage ignored{};
  while (wait4(FId, &FStatus, 0, usage ? usage : &ignored) < 0 && errno == EINTR) {
  }
  FId = -1;
  return FStatus;
}

bool TChildProcess::Ended() {
  if (FId > 0 && waitpid(FId, &FStatus, WNOHANG) == FId)
    FId = -1;
  return FId <= 0;
}

void TChildProcess::Kill() {
  if (FId > 0) {
    kill(FId, SIGKILL);
    Wait();
  }
}

bool EndedNormally(int status) { return WIFEXITED(status); }

int ExitCodeOf(int status) { return WEXITSTATUS(status); }

std::string CrashOf(int status) { return WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : std::string(); }

std::filesystem::path RunningProgram() {
  std::error_code unknown;
  return std::filesystem::read_symlink("/proc/self/exe", unknown);
}
