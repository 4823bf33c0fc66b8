// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/SongFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "song/ExistingFile.h"
#include "song/SongFileErrors.h"
#include "util/WriteAll.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".tabulift-";
constexpr std::string_view kTemporaryExtension = ".tmp";

// The temporary file beside the target, under a name of our own: one per
// process, free again once renamed, so that the folder's index keeps finding
// it in the same place; O_EXCL passes on to a numbered name when it is taken
// (another thread, a crash's leftover). Created with 0666 so that the umask
// gives it the mode of any new file, which it keeps when renamed into place.
// Closed and removed unless it has been renamed.
class TemporaryFile {
public:
  explicit TemporaryFile(const fs::path &beside) {
    const std::string &target = beside.native();
    const std::size_t slash = target.rfind('/');
    FFolder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    Open();
  }
  ~TemporaryFile() {
    if (FDescriptor >= 0)
      close(FDescriptor);
    if (!FKept && !FPath.empty())
      unlink(FPath.c_str());
  }
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;

  // Tries again, for a folder that was missing on the first try.
  bool Open() {
    static const std::string name = std::string(kTemporaryPrefix) + std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
      FPath = FFolder + name + (attempt == 0 ? std::string() : "-" + std::to_string(attempt));
      FPath += kTemporaryExtension;
      FDescriptor = open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (FDescriptor >= 0 || errno != EEXIST)
        break;
    }
    if (FDescriptor < 0) {
      FError = errno;
      FPath.clear();
    }
    return FDescriptor >= 0;
  }

  int Descriptor() const { return FDescriptor; }
  int Error() const { return FError; } // why the last Open failed
  const char *Path() const { return FPath.c_str(); }

  bool CloseFile() {
    const int descriptor = FDescriptor;
    FDescriptor = -1;
    return close(descriptor) == 0;
  }
  void Keep() { FKept = true; }

private:
  std::string FFolder;
  std::string FPath;
  int FDescriptor = -1;
  int FError = 0;
  bool FKept = false;
};

// A file without any write permission is read-only, as on Windows, and
// stays; root would otherwise replace it unasked. A symbolic link is replaced
// itself, never followed: neither its target's content nor its mode have a say.
void CheckReplaceable(const fs::path &fileName, const TExistingFile &existing) {
  mode_t mode = existing.Mode;
  if (existing.Kind == TExistingFile::Unknown) {
    struct stat status {};
    mode = lstat(fileName.c_str(), &status) == 0 ? status.st_mode : 0;
  }
  if (S_ISDIR(mode))
    throw EFCreateError(fileName, EISDIR);
  if (S_ISREG(mode) && (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    throw EFCreateError(fileName, EACCES);
}

// The file's folder as a path to open; "." for a bare name.
std::string FolderOf(const fs::path &fileName) {
  const std::string &path = fileName.native();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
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

void PublishUnderTemporaryName(const fs::path &fileName, std::string_view content, TMissingFolder missingFolder) {
  TemporaryFile temporary(fileName);
  std::error_code folderError;
  if (temporary.Descriptor() < 0 && temporary.Error() == ENOENT && missingFolder == TMissingFolder::Create) {
    fs::create_directories(fileName.parent_path(), folderError);
    temporary.Open();
  }
  if (temporary.Descriptor() < 0) {
    // A folder that cannot be made fails as the file's creation, with the
    // reason the folder could not be made ("Permission denied") rather than
    // only that it is missing.
    const bool folderMissing = temporary.Error() == ENOENT && folderError;
    throw EFCreateError(fileName, folderMissing ? folderError.value() : temporary.Error());
  }
  if (!WriteAll(temporary.Descriptor(), content) || !temporary.CloseFile())
    throw EWriteError(fileName, errno);
  if (rename(temporary.Path(), fileName.c_str()) != 0)
    throw EFCreateError(fileName, errno);
  temporary.Keep();
}

bool IsNumber(std::string_view text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made a temporary file, from its name "<prefix><pid>.tmp"
// or "<prefix><pid>-<attempt>.tmp"; 0 when the name is not one of ours.
pid_t TemporaryFileOwner(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporaryExtension))
    return 0;
  name = name.substr(kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporaryExtension.size());
  const std::string_view pid = name.substr(0, name.find('-'));
  const std::string_view attempt = pid.size() < name.size() ? name.substr(pid.size() + 1) : "0";
  pid_t owner = 0;
  if (IsNumber(pid) && IsNumber(attempt))
    std::from_chars(pid.data(), pid.data() + pid.size(), owner);
  return owner;
}

bool ProcessIsGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

TWriteOutcome WriteFileReplacing(const fs::path &fileName, std::string_view content, TMissingFolder missingFolder,
                                 TPublishing publishing) {
  // A name expected free costs no look: linkat tells when it is not.
  if (publishing == TPublishing::UnnamedFirst && PublishUnnamed(fileName, content))
    return TWriteOutcome::Written;
  // What is there decides the way: an equal file stays, a free name takes the
  // unnamed file, anything else is replaced by rename. Asking once here is all
  // the asking a file costs.
  const TExistingFile existing = LookAtExistingFile(fileName, content);
  if (existing.Kind == TExistingFile::SameContent)
    return TWriteOutcome::Unchanged;
  if (existing.Kind != TExistingFile::Missing)
    CheckReplaceable(fileName, existing);
  const bool nameFree = existing.Kind == TExistingFile::Missing;
  if (!(nameFree && publishing == TPublishing::Unnamed && PublishUnnamed(fileName, content)))
    PublishUnderTemporaryName(fileName, content, missingFolder);
  return TWriteOutcome::Written;
}

void RemoveDeadTemporaryFiles(const fs::path &folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t owner = TemporaryFileOwner(entry->path().filename().native());
    if (owner != 0 && owner != getpid() && ProcessIsGone(owner))
      unlink(entry->path().c_str());
  }
}
