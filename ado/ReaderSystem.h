// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a reader process and its caller ask of the system, one side per system
// (ReaderSystem.cpp: POSIX, ReaderSystemWindows.cpp): the pipe between them,
// and the reader's confinement.

#include <chrono>
#include <cstddef>
#include <optional>

// The caller's end of a reader's pipe, and the reader's end until it is passed on.
class TReaderPipe {
public:
  // Raises std::system_error when the system has no pipe to give.
  TReaderPipe();
  ~TReaderPipe();
  TReaderPipe(const TReaderPipe &) = delete;
  TReaderPipe &operator=(const TReaderPipe &) = delete;

  // The descriptor the reader gets; closed here once it has it.
  int ReaderEnd() const { return FReaderEnd; }
  void CloseReaderEnd();

  // Reads what has come into `into`, waiting at most `within`: nullopt when
  // nothing came meanwhile, 0 once the reader has closed its end.
  std::optional<std::size_t> Read(char *into, std::size_t size, std::chrono::milliseconds within);

private:
  int FReaderEnd = -1;
  int FCallerEnd = -1;
  struct TPending; // Windows: the read that goes on after a wait ran out
  TPending *FPending = nullptr;
};

enum class TConfinement {
  CallerGone,   // the caller is already gone
  Allowance,    // its memory is capped at the allowance
  SystemMemory, // the system gives it less than the allowance (a limit set from outside)
};

// In the reader, first thing: it ends with its caller (`callerId`), a
// terminal's Ctrl-C does not stop it (the caller decides), it leaves no core
// file, and it may allocate `memoryAllowance` bytes beyond what it uses now.
TConfinement ConfineReader(std::size_t memoryAllowance, long long callerId);
