// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/ExistingFile.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "song/SongFileSystem.h"

namespace {

// True when the file, whose size is that of `content`, holds exactly it.
bool HoldsExactly(int descriptor, std::string_view content) {
  thread_local std::string buffer;
  buffer.resize(content.size());
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = read(descriptor, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  return got == content.size() && std::string_view(buffer) == content;
}

} // namespace

TExistingFile LookAtExistingFile(const TSongFolder &folder, const std::filesystem::path &name,
                                 std::string_view content) {
  const int descriptor = OpenForComparing(folder, name);
  if (descriptor < 0) {
    if (errno == ENOENT)
      return {TExistingFile::Missing};
    return {errno == ELOOP ? TExistingFile::NotRegular : TExistingFile::Unknown};
  }
  TExistingFile existing{TExistingFile::NotRegular};
  struct stat status {};
  if (fstat(descriptor, &status) == 0) {
    existing.Mode = status.st_mode;
    if (S_ISREG(status.st_mode))
      existing.Kind = static_cast<std::size_t>(status.st_size) == content.size() && HoldsExactly(descriptor, content)
                          ? TExistingFile::SameContent
                          : TExistingFile::OtherContent;
  }
  close(descriptor);
  return existing;
}
