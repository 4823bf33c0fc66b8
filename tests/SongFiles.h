// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back what a test wrote, byte for byte.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "util/Utf8Path.h"

inline std::string ReadBytes(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the files in `directory`, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path &directory) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(directory))
    names.push_back(Utf8Of(entry.path().filename())); // UTF-8 on every system
  std::sort(names.begin(), names.end());
  return names;
}
