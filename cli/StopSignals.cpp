// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StopSignals.h"

#include <array>
#include <csignal>
#include <cstring>

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t received = 0;
std::array<struct sigaction, kStopSignals.size()> previous{};

void Remember(int signal) { received = signal; }

} // namespace

TStopSignals::TStopSignals() {
  received = 0;
  struct sigaction action {};
  action.sa_handler = Remember;
  sigemptyset(&action.sa_mask);
  // Once caught, the signal's own action returns; a blocking read goes on
  // rather than failing, as the run looks at the signal only between songs.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &action, &previous[i]);
}

TStopSignals::~TStopSignals() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &previous[i], nullptr);
}

int TStopSignals::Received() const { return received; }

int SignalExitStatus(int signal) { return 128 + signal; }

const char *SignalName(int signal) { return sigabbrev_np(signal); }
