// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of StopSignals.h: the C runtime's SIGINT (Ctrl-C), SIGBREAK
// (Ctrl-Break, a closed console) and SIGTERM; it has no SIGHUP.
#include "cli/StopSignals.h"

#include <array>
#include <csignal>

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGBREAK, SIGTERM};
volatile std::sig_atomic_t received = 0;
std::array<void (*)(int), kStopSignals.size()> previous{};

// The runtime puts a signal's own action back before calling the handler, so
// a second one ends the program as on POSIX.
void Remember(int signal) { received = signal; }

} // namespace

TStopSignals::TStopSignals() {
  received = 0;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i)
    previous[i] = std::signal(kStopSignals[i], Remember);
}

TStopSignals::~TStopSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i)
    std::signal(kStopSignals[i], previous[i]);
}

int TStopSignals::Received() const { return received; }

int SignalExitStatus(int signal) { return 128 + signal; }

const char *SignalName(int signal) {
  switch (signal) {
  case SIGINT: return "INT";
  case SIGBREAK: return "BREAK";
  default: return "TERM";
  }
}
