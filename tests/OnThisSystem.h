// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests expect that differs between Linux and the Windows build
// (run under wine): the one place of the tests that asks which system it is.

#include <clocale>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

// How a reader crashed by a bad memory access is described.
#ifdef _WIN32
inline const std::string kMemoryFaultText = "Speicherzugriffsfehler, 0xC0000005";
#else
inline const std::string kMemoryFaultText = "Segmentation fault";
#endif

// Whether a process of that id runs (or is an unreaped zombie).
inline bool ProcessExists(long long id) {
#ifdef _WIN32
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (!process)
    return false;
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
#else
  return kill(static_cast<pid_t>(id), 0) == 0;
#endif
}

// abort() ends a POSIX program by a signal, a crash; Windows' C library ends
// it with the exit status 3.
inline constexpr bool kAbortIsACrash =
#ifdef _WIN32
    false;
#else
    true;
#endif

// Wine tells a process the processor time another has used only as far as
// that one has called into wine (its start, not a loop), so a reader that
// loops is stopped only by the wait limit there (on Windows itself by the
// processor time, as on Linux).
inline constexpr bool kReadersProcessorTimeKnown =
#ifdef _WIN32
    false;
#else
    true;
#endif

// Wine does not enforce a job object's memory cap, so a reader that allocates
// without end is not stopped there (on Windows itself it is).
inline constexpr bool kMemoryCapHolds =
#ifdef _WIN32
    false;
#else
    true;
#endif

// The German locale by its name on this system: Windows' C library takes it by
// name, POSIX programs from the environment, which their children inherit.
#ifdef _WIN32
inline bool UseGermanLocale(const char *) { return std::setlocale(LC_ALL, "German_Germany.1252") != nullptr; }
inline void LeaveGermanLocale() {}
#else
inline bool UseGermanLocale(const char *locales) {
  setenv("LOCPATH", locales, 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  return std::setlocale(LC_ALL, "") != nullptr;
}
inline void LeaveGermanLocale() {
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
}
#endif
