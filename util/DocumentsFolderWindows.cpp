// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of DocumentsFolder.h.
#include "util/DocumentsFolder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

std::filesystem::path DocumentsFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path documents;
  if (SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
    documents = folder;
  CoTaskMemFree(folder);
  return documents;
}
