// SPDX-License-Identifier: GPL-3.0-or-later
// The documents folder on Windows: the known folder Documents, as the shell
// names it, with a trailing separator; no other folder is known.

// Before the shell's header, whose CSIDL_PERSONAL is a macro of the same value.
#include "util/DUtil.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

namespace fs = std::filesystem;

TEST(DocumentsFolder, IsTheShellsDocumentsFolderWithATrailingSeparator) {
  wchar_t shown[MAX_PATH] = L"";
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, shown), S_OK);
  const fs::path documents = GetMyDocumentsPath();
  EXPECT_EQ(documents, fs::path(shown) / "");
  EXPECT_EQ(documents.native().back(), L'\\');
  EXPECT_TRUE(fs::is_directory(documents));
}

TEST(DocumentsFolder, OtherFoldersAreUnknown) { EXPECT_EQ(GetSpecialFolderPath(0x10), fs::path()); }
