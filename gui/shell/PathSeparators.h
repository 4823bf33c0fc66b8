// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The separators a typed folder may hold: "/" on every system, and the
// system's own ("\" on Windows), so that "C:\Lieder\" completes as "C:/Lieder/" does.

#include <QDir>
#include <QString>

namespace winapi {

inline bool IsPathSeparator(QChar c) { return c == QLatin1Char('/') || c == QDir::separator(); }

// The folder part of typed text, up to and with its last separator.
inline QString FolderPart(const QString &typed) {
  qsizetype end = typed.size();
  while (end > 0 && !IsPathSeparator(typed[end - 1]))
    --end;
  return typed.left(end);
}

} // namespace winapi
