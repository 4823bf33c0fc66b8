// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A typed folder by the system's rules, one side per system: on Linux a
// leading "~" stands for the home folder, as in a shell, and a full path
// begins with "/" (TypedFolder.cpp); on Windows "~" is a name like any other,
// and a full path begins with a drive ("C:\") or a share ("\\server\")
// (TypedFolderWindows.cpp).

#include <QString>

// The typed text with the home folder's shorthand replaced.
QString ExpandHomeShorthand(const QString &typed);

// Why the typed text is refused as the target: it does not begin as a full
// path does.
QString NotAFullPathText(const QString &typed);
