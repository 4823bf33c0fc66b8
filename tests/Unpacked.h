// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The content of an xz-compressed fixture.

#include <cstdio>
#include <filesystem>
#include <string>

inline std::string Unpacked(const std::filesystem::path &packed) {
  std::string bytes;
  if (FILE *xz = popen(("xz -dc '" + packed.string() + "'").c_str(), "r")) {
    char block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, xz)) > 0;)
      bytes.append(block, got);
    pclose(xz);
  }
  return bytes;
}
