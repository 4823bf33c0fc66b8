// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of SongFileSystem.h.
#include "song/SongFileSystem.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "song/SongFileErrors.h"
#include "util/WriteAll.h"

namespace fs = std::filesystem;

namespace {

// The file's folder as a path to open; "." for a bare name.
std::string FolderOf(const fs::path &fileName) {
  const std::string &path = fileName.native();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

// Created with 0666 so that the umask gives it the mode of any new file,
// which it keeps when renamed into place.
int CreateNewFile(const fs::path &fileName) {
  return open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// O_NONBLOCK: a named pipe under the name must not hold the run; O_NOATIME
// keeps an unchanged file's access time (it needs the file to be ours).
int OpenForComparing(const fs::path &fileName) {
  constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int descriptor = open(fileName.c_str(), flags | O_NOATIME);
  if (descriptor < 0 && errno == EPERM)
    return open(fileName.c_str(), flags);
  return descriptor;
}

int RenameReplacing(const fs::path &from, const fs::path &to) {
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const fs::path &fileName) { unlink(fileName.c_str()); }

// A file without any write permission is read-only, as on Windows, and
// stays; root would otherwise replace it unasked. A symbolic link is replaced
// itself, never followed: neither its target's content nor its mode have a say.
int WhyNotReplaceable(const fs::path &fileName, const TExistingFile &existing) {
  mode_t mode = existing.Mode;
  if (existing.Kind == TExistingFile::Unknown) {
    struct stat status {};
    mode = lstat(fileName.c_str(), &status) == 0 ? status.st_mode : 0;
  }
  if (S_ISDIR(mode))
    return EISDIR;
  if (S_ISREG(mode) && (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return EACCES;
  return 0;
}

// Writes the file without a name and links it to the free name once complete:
// two calls fewer than a temporary name, and nothing for a killed run to leave
// behind. False when this cannot be done here (no O_TMPFILE on this file
// system, no /proc, the name taken meanwhile, the folder missing, ...): the
// caller then goes the way of the temporary name, which also tells the error.
bool PublishUnnamed(const fs::path &fileName, std::string_view content) {
  const int descriptor = open(FolderOf(fileName).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0)
    return false;
  if (!WriteAll(descriptor, content)) {
    const int error = errno;
    close(descriptor);
    throw EWriteError(fileName, error);
  }
  // Linking by the descriptor itself (AT_EMPTY_PATH) needs a privilege;
  // through /proc it needs none.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, fileName.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    close(descriptor);
    return false;
  }
  if (close(descriptor) != 0) {
    const int error = errno;
    unlink(fileName.c_str()); // a file whose last bytes may be lost has no place under the name
    throw EWriteError(fileName, error);
  }
  return true;
}

long long CurrentProcessId() { return getpid(); }

bool ProcessIsGone(long long id) { return kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH; }
