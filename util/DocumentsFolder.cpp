// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of DocumentsFolder.h: the XDG documents folder.
#include "util/DocumentsFolder.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() {
  const char *home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::path();
}

fs::path ConfigFolder() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config)
    return config;
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path() : home / ".config";
}

// Reads one entry of user-dirs.dirs, written as XDG_X_DIR="$HOME/Folder" or an
// absolute path in quotes.
fs::path UserDirFromConfig(const std::string &key) {
  const fs::path configFolder = ConfigFolder();
  if (configFolder.empty())
    return {};
  std::ifstream file(configFolder / "user-dirs.dirs");
  const std::string prefix = key + "=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
      continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.rfind("$HOME", 0) == 0) {
      const fs::path home = HomeFolder();
      if (home.empty())
        return {};
      value = home.string() + value.substr(5);
    }
    return fs::path(value).is_absolute() ? fs::path(value) : fs::path();
  }
  return {};
}

} // namespace

fs::path DocumentsFolder() {
  if (fs::path configured = UserDirFromConfig("XDG_DOCUMENTS_DIR"); !configured.empty())
    return configured;
  const fs::path home = HomeFolder();
  std::error_code error;
  if (!home.empty() && fs::is_directory(home / "Documents", error))
    return home / "Documents";
  return {};
}
