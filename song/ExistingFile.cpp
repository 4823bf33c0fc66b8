// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/ExistingFile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "song/SongFileSystem.h"

namespace {

// True when the file, whose size is that of `content`, holds exactly it;
// compared a piece at a time, so that nothing is kept between calls (a
// thread's own buffer would need freeing at its end, which mingw-w64 does
// after the thread's storage is gone).
bool HoldsExactly(int descriptor, std::string_view content) {
  char piece[16384];
  while (!content.empty()) {
    const ssize_t n = read(descriptor, piece, std::min(sizeof piece, content.size()));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0 ||
        content.substr(0, static_cast<std::size_t>(n)) != std::string_view(piece, static_cast<std::size_t>(n)))
      return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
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
