// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/WriteFloors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const TFileToWrite &file) {
  throw std::runtime_error("cannot write " + file.Path + ": " + std::strerror(errno));
}

std::string LargestFile(const std::vector<TFileToWrite> &files) {
  std::size_t largest = 0;
  for (const TFileToWrite &file : files)
    largest = std::max(largest, file.Size);
  return std::string(largest, 'x');
}

} // namespace

std::vector<TFileToWrite> FilesLike(const fs::path &written, const fs::path &folder) {
  std::vector<TFileToWrite> files;
  for (const fs::directory_entry &entry : fs::directory_iterator(written))
    files.push_back({(folder / entry.path().filename()).string(), static_cast<std::size_t>(entry.file_size())});
  std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a.Path < b.Path; });
  return files;
}

void WriteFilesRenamed(const fs::path &folder, const std::vector<TFileToWrite> &files) {
  fs::create_directory(folder);
  const std::string bytes = LargestFile(files);
  const std::string temporary = (folder / ".floor").string();
  for (const TFileToWrite &file : files) {
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (descriptor < 0 || write(descriptor, bytes.data(), file.Size) != static_cast<ssize_t>(file.Size) ||
        close(descriptor) != 0 || rename(temporary.c_str(), file.Path.c_str()) != 0)
      Fail(file);
  }
}

void WriteFilesUnnamed(const fs::path &folder, const std::vector<TFileToWrite> &files) {
  fs::create_directory(folder);
  const std::string bytes = LargestFile(files);
  for (const TFileToWrite &file : files) {
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0666);
    if (descriptor < 0 || write(descriptor, bytes.data(), file.Size) != static_cast<ssize_t>(file.Size))
      Fail(file);
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.Path.c_str(), AT_SYMLINK_FOLLOW) != 0 || close(descriptor) != 0)
      Fail(file);
  }
}
