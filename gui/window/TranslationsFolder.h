// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window's translations (tabulift_<language>.qm) are looked for,
// one side per system: on Linux in the installed share folder beside the
// program's bin folder (TranslationsFolder.cpp, cmake/Install.cmake); on
// Windows in "translations" in the program's folder, beside Qt's own
// (TranslationsFolderWindows.cpp, cmake/WindowsQt.cmake).

#include <QString>

QString TranslationsFolder();
