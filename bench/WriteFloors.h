// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The write floors: the conversion's files written with bare system calls and
// nothing else around them, the two ways the conversion publishes a file.

#include <filesystem>
#include <string>
#include <vector>

struct TFileToWrite {
  std::string Path;
  std::size_t Size;
};

// The names and sizes of the files a conversion wrote, as written into `folder`.
std::vector<TFileToWrite> FilesLike(const std::filesystem::path &written, const std::filesystem::path &folder);

// Each file written under a temporary name and renamed into place: open,
// write, close, rename. Over files of those names when they are there.
void WriteFilesRenamed(const std::filesystem::path &folder, const std::vector<TFileToWrite> &files);

// Each file written without a name and linked into place: open(O_TMPFILE),
// write, linkat, close. The names must be free.
void WriteFilesUnnamed(const std::filesystem::path &folder, const std::vector<TFileToWrite> &files);
