// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of SongFileSystem.h: the C runtime's wide calls and Win32.
#include "song/SongFileSystem.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "util/ErrorText.h"

namespace fs = std::filesystem;

int CreateNewFile(const fs::path &fileName) {
  return _wopen(fileName.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// A symbolic link or junction is replaced itself, never written through, as on POSIX.
int OpenForComparing(const fs::path &fileName) {
  const DWORD attributes = GetFileAttributesW(fileName.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    errno = ELOOP;
    return -1;
  }
  return _wopen(fileName.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int RenameReplacing(const fs::path &from, const fs::path &to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : ErrnoOfWin32(GetLastError());
}

void RemoveFile(const fs::path &fileName) { _wunlink(fileName.c_str()); }

// A folder cannot be replaced, and a read-only file stays, as Explorer keeps it.
int WhyNotReplaceable(const fs::path &fileName, const TExistingFile &) {
  const DWORD attributes = GetFileAttributesW(fileName.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return 0;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return EISDIR;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    return EACCES;
  return 0;
}

// Windows has no files without a name: every new file goes by a temporary name.
bool PublishUnnamed(const fs::path &, std::string_view) { return false; }

long long CurrentProcessId() { return GetCurrentProcessId(); }

bool ProcessIsGone(long long id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (!process)
    return GetLastError() == ERROR_INVALID_PARAMETER; // no process has the id
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}
