// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of ProgramArguments.h.
#include "util/ProgramArguments.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

#include "util/Utf8Path.h"

std::vector<std::string> ProgramArguments(int, char **) {
  int count = 0;
  LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i)
    arguments.push_back(Utf8Of(std::filesystem::path(wide[i])));
  LocalFree(wide);
  return arguments;
}

// The console's code page belongs to the console, which outlives the
// program: it is set back on the way out.
void UseUtf8Output() {
  static const UINT previous = GetConsoleOutputCP();
  if (previous != 0 && previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    std::atexit([] { SetConsoleOutputCP(previous); });
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
