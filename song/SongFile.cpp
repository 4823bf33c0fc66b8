// SPDX-License-Identifier: GPL-3.0-or-later
#include "song/SongFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <unistd.h>

#include "song/ExistingFile.h"
#include "song/SongFileErrors.h"
#include "song/SongFileSystem.h"
#include "util/Utf8Path.h"
#include "util/WriteAll.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".tabulift-";
constexpr std::string_view kTemporaryExtension = ".tmp";

// The temporary file beside the target, under a name of our own: one per
// process, free again once renamed, so that the folder's index keeps finding
// it in the same place; O_EXCL passes on to a numbered name when it is taken
// (another thread, a crash's leftover). Closed and removed unless it has been
// renamed.
class TemporaryFile {
public:
  explicit TemporaryFile(const fs::path &beside) : FFolder(beside.parent_path()) { Open(); }
  ~TemporaryFile() {
    if (FDescriptor >= 0)
      close(FDescriptor);
    if (!FKept && !FPath.empty())
      RemoveFile(FPath);
  }
  TemporaryFile(const TemporaryFile &) = delete;
  TemporaryFile &operator=(const TemporaryFile &) = delete;

  // Tries again, for a folder that was missing on the first try.
  bool Open() {
    static const std::string name = std::string(kTemporaryPrefix) + std::to_string(CurrentProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
      FPath = FFolder / (name + (attempt == 0 ? std::string() : "-" + std::to_string(attempt)) +
                         std::string(kTemporaryExtension));
      FDescriptor = CreateNewFile(FPath);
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
  const fs::path &Path() const { return FPath; }

  bool CloseFile() {
    const int descriptor = FDescriptor;
    FDescriptor = -1;
    return close(descriptor) == 0;
  }
  void Keep() { FKept = true; }

private:
  fs::path FFolder;
  fs::path FPath;
  int FDescriptor = -1;
  int FError = 0;
  bool FKept = false;
};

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
  if (const int error = RenameReplacing(temporary.Path(), fileName); error != 0)
    throw EFCreateError(fileName, error);
  temporary.Keep();
}

bool IsNumber(std::string_view text) {
  return !text.empty() && text.size() < 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made a temporary file, from its name "<prefix><pid>.tmp"
// or "<prefix><pid>-<attempt>.tmp"; 0 when the name is not one of ours.
long long TemporaryFileOwner(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporaryExtension))
    return 0;
  name = name.substr(kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporaryExtension.size());
  const std::string_view pid = name.substr(0, name.find('-'));
  const std::string_view attempt = pid.size() < name.size() ? name.substr(pid.size() + 1) : "0";
  long long owner = 0;
  if (IsNumber(pid) && IsNumber(attempt))
    std::from_chars(pid.data(), pid.data() + pid.size(), owner);
  return owner;
}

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
    if (const int error = WhyNotReplaceable(fileName, existing); error != 0)
      throw EFCreateError(fileName, error);
  const bool nameFree = existing.Kind == TExistingFile::Missing;
  if (!(nameFree && publishing == TPublishing::Unnamed && PublishUnnamed(fileName, content)))
    PublishUnderTemporaryName(fileName, content, missingFolder);
  return TWriteOutcome::Written;
}

void RemoveDeadTemporaryFiles(const fs::path &folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const long long owner = TemporaryFileOwner(Utf8Of(entry->path().filename()));
    if (owner != 0 && owner != CurrentProcessId() && ProcessIsGone(owner))
      RemoveFile(entry->path());
  }
}
