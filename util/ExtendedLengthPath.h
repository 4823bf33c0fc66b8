// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows only. Win32's calls refuse a path of 260 characters or more
// (folders: 248) unless it is an extended-length path ("\\?\C:\...",
// "\\?\UNC\server\share\..."), whatever the manifest says, while the
// registry's switch for long paths is off, as it is by default. A song
// folder deep in a shared drive passes that limit easily.

#include <filesystem>
#include <string>

// The path as Win32 takes it at any length: unchanged when it is short
// enough; otherwise made complete as Windows itself completes a path
// (GetFullPathNameW: the current folder, "." and "..", "/" as "\") and put
// in the extended-length form, which Windows takes as it stands.
std::wstring ExtendedLengthPath(const std::filesystem::path &path);
