// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of ReaderSystem.h.
#include "ado/ReaderSystem.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TABULIFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULIFT_ASAN 1
#endif
#endif

namespace {

constexpr int kPipeSize = 1024 * 1024;

#ifndef TABULIFT_ASAN
std::size_t AddressSpaceInUse() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
#endif

// No core files of a crashing reader, and a cap on its memory, so that a loop
// that allocates ends in a crash rather than in a machine that swaps. Address
// sanitizer reserves terabytes up front; under it there is no cap. A limit
// set from outside (ulimit -v) that is lower stays, and is told.
TConfinement LimitResources([[maybe_unused]] std::size_t memoryAllowance) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
#ifndef TABULIFT_ASAN
  const rlim_t memory = AddressSpaceInUse() + memoryAllowance;
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < memory) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_AS, &limit);
    return TConfinement::SystemMemory;
  }
  limit = {memory, memory};
  setrlimit(RLIMIT_AS, &limit);
#endif
  return TConfinement::Allowance;
}

} // namespace

TReaderPipe::TReaderPipe() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  FCallerEnd = ends[0];
  FReaderEnd = ends[1];
  // Room for many blocks, so that the reader reads on while the rows before
  // are taken in; where the system allows less, the default serves.
  fcntl(FCallerEnd, F_SETPIPE_SZ, kPipeSize);
}

TReaderPipe::~TReaderPipe() {
  CloseReaderEnd();
  close(FCallerEnd);
}

void TReaderPipe::CloseReaderEnd() {
  if (FReaderEnd >= 0)
    close(FReaderEnd);
  FReaderEnd = -1;
}

std::optional<std::size_t> TReaderPipe::Read(char *into, std::size_t size, std::chrono::milliseconds within) {
  pollfd ready{FCallerEnd, POLLIN, 0};
  int polled;
  while ((polled = poll(&ready, 1, static_cast<int>(within.count()))) < 0 && errno == EINTR) {
  }
  if (polled == 0)
    return std::nullopt;
  ssize_t got;
  while ((got = read(FCallerEnd, into, size)) < 0 && errno == EINTR) {
  }
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

TConfinement ConfineReader(std::size_t memoryAllowance, long long callerId) {
  // Ends with the caller, even in one of libmdb's loops, and only then or
  // when the caller stops it: a terminal's Ctrl-C reaches the whole process
  // group, and the caller, which gets it too, still takes the rows it needs.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != callerId)
    return TConfinement::CallerGone;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    std::signal(signal, SIG_IGN);
  return LimitResources(memoryAllowance);
}
