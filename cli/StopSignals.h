// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGINT, SIGTERM and SIGHUP during a conversion: rather than ending the
// program in the middle of a file, the first of them asks the run to stop
// after the current song, so that no temporary file is left and the summary
// can still be printed. A second signal ends the program at once, as usual.
// (StopSignals.cpp: POSIX; StopSignalsWindows.cpp: Windows.)

class TStopSignals {
public:
  TStopSignals();  // catches the three signals
  ~TStopSignals(); // restores what was there
  TStopSignals(const TStopSignals &) = delete;
  TStopSignals &operator=(const TStopSignals &) = delete;

  // The signal received, 0 while none has come.
  int Received() const;
};

// The exit status of a program ended by `signal`, as the shell reports one: 128 + signal.
int SignalExitStatus(int signal);
// Its name without "SIG": "INT".
const char *SignalName(int signal);
