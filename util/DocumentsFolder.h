// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's documents folder, one side per system: the XDG documents folder
// (DocumentsFolder.cpp), the known folder Documents (DocumentsFolderWindows.cpp).

#include <filesystem>

// Empty when there is none.
std::filesystem::path DocumentsFolder();
