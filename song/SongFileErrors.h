// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two file errors a song save can raise; their texts are what the user
// sees: the file's full path and the system's reason in the user's language.

#include <filesystem>
#include <stdexcept>

// The file could not be created: "Die Datei '<path>' kann nicht angelegt werden: <reason>."
class EFCreateError : public std::runtime_error {
public:
  EFCreateError(const std::filesystem::path &fileName, int error);
};

// Writing failed part-way, a full disk for instance:
// "Die Datei '<path>' kann nicht geschrieben werden: <reason>."
class EWriteError : public std::runtime_error {
public:
  EWriteError(const std::filesystem::path &fileName, int error);
};
