// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/DUtil.h"

#include "util/DocumentsFolder.h"

namespace fs = std::filesystem;

fs::path GetSpecialFolderPath(int csidl) {
  const fs::path folder = csidl == CSIDL_PERSONAL ? DocumentsFolder() : fs::path();
  if (folder.empty() || folder.native().back() == fs::path::preferred_separator)
    return folder;
  return folder.native() + fs::path::preferred_separator;
}

fs::path GetMyDocumentsPath() { return GetSpecialFolderPath(CSIDL_PERSONAL); }

std::string FetchToken(std::string &s, char separator) {
  const std::size_t at = s.find(separator);
  if (at == std::string::npos) {
    std::string token;
    token.swap(s);
    return token;
  }
  std::string token = s.substr(0, at);
  s.erase(0, at + 1);
  return token;
}
