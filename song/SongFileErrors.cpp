// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/SongFileErrors.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The full path, so that the message says which file even for a relative
// target folder.
std::string Shown(const fs::path &fileName) {
  std::error_code ignored;
  const fs::path absolute = fs::absolute(fileName, ignored);
  return "'" + (absolute.empty() ? fileName : absolute).string() + "'";
}

// The system's text for the error, in the language the program's locale gives.
std::string Reason(int error) { return std::system_category().message(error); }

} // namespace

EFCreateError::EFCreateError(const fs::path &fileName, int error)
    : std::runtime_error("Die Datei " + Shown(fileName) + " kann nicht angelegt werden: " + Reason(error) + ".") {}

EWriteError::EWriteError(const fs::path &fileName, int error)
    : std::runtime_error("Die Datei " + Shown(fileName) + " kann nicht geschrieben werden: " + Reason(error) + ".") {}
