// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/ExistingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK: a named pipe under the name must not hold the run; O_NOATIME
// keeps an unchanged file's access time (it needs the file to be ours).
int OpenForComparing(const char *fileName) {
  constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int descriptor = open(fileName, flags | O_NOATIME);
  if (descriptor < 0 && errno == EPERM)
    return open(fileName, flags);
  return descriptor;
}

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

TExistingFile LookAtExistingFile(const std::filesystem::path &fileName, std::string_view content) {
  const int descriptor = OpenForComparing(fileName.c_str());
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
