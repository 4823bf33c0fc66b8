// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of ErrorText.h.
#include "util/ErrorText.h"

#include <windows.h>

#include <cerrno>

std::string ErrorText(int error) {
  // The texts of the GNU C library's German translation, for the errors that
  // opening, writing and starting a program meet.
  switch (error) {
  case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
  case EACCES: return "Keine Berechtigung";
  case EEXIST: return "Die Datei existiert bereits";
  case EISDIR: return "Ist ein Verzeichnis";
  case ENOTDIR: return "Ist kein Verzeichnis";
  case ENOSPC: return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
  case EROFS: return "Dateisystem nur lesbar";
  case ENAMETOOLONG: return "Dateiname zu lang";
  case EINVAL: return "Das Argument ist ungültig";
  case ENOMEM: return "Nicht genügend Hauptspeicher verfügbar";
  case EIO: return "Eingabe-/Ausgabefehler";
  case EBUSY: return "Das Gerät oder die Ressource ist belegt";
  case ENOEXEC: return "Falsches Format der ausführbaren Datei";
  case ELOOP: return "Zu viele Ebenen aus symbolischen Links";
  case EMFILE: return "Zu viele offene Dateien";
  case ENFILE: return "Zu viele offene Dateien im System";
  default: return "Systemfehler " + std::to_string(error);
  }
}

void UseUsersLanguageForErrorTexts() {} // the texts above are German whatever the locale

int ErrnoOfWin32(unsigned long win32Error) {
  switch (win32Error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_NAME:
  case ERROR_BAD_NETPATH: return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION: return EACCES;
  case ERROR_FILE_EXISTS:
  case ERROR_ALREADY_EXISTS: return EEXIST;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL: return ENOSPC;
  case ERROR_WRITE_PROTECT: return EROFS;
  case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
  case ERROR_DIRECTORY: return ENOTDIR;
  case ERROR_BAD_EXE_FORMAT:
  case ERROR_EXE_MACHINE_TYPE_MISMATCH: return ENOEXEC;
  case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
  case ERROR_NOT_ENOUGH_MEMORY:
  case ERROR_OUTOFMEMORY: return ENOMEM;
  default: return EIO;
  }
}
