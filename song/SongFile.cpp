#include "song/SongFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// Moves the complete temporary file over whatever has the name. A file without
// any write permission is read-only, as on Windows, and stays; root would
// otherwise replace it unasked. A symbolic link is replaced itself, never
// followed: neither its target's content nor its mode have a say.
void Replace(TemporaryFile &temporary, const fs::path &fileName) {
  struct stat existing {};
  if (lstat(fileName.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode))
      throw EFCreateError(fileName, EISDIR);
    if (S_ISREG(existing.st_mode) && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      throw EFCreateError(fileName, EACCES);
  }
  if (rename(temporary.Path(), fileName.c_str()) != 0)
    throw EFCreateError(fileName, errno);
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

void WriteFileReplacing(const fs::path &fileName, std::string_view content, TMissingFolder missingFolder) {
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
  // Most names are new: one call publishes the file, where asking first what
  // is there would cost a call for every file.
  if (renameat2(AT_FDCWD, temporary.Path(), AT_FDCWD, fileName.c_str(), RENAME_NOREPLACE) != 0)
    Replace(temporary, fileName);
  temporary.Keep();
}

void RemoveDeadTemporaryFiles(const fs::path &folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const pid_t owner = TemporaryFileOwner(entry->path().filename().native());
    if (owner != 0 && owner != getpid() && ProcessIsGone(owner))
      unlink(entry->path().c_str());
  }
}
