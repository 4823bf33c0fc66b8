// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

class TempDir {
public:
  // A name of its own, as mkdtemp would give, on Windows too.
  TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      FPath = std::filesystem::temp_directory_path() / ("tabulift-test-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(FPath, error))
        return;
      if (error)
        break;
    }
    throw std::runtime_error("cannot create a temporary directory");
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::filesystem::path &path() const { return FPath; }

private:
  std::filesystem::path FPath;
};
