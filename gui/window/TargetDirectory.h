// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The target directory as the user types it: on Linux a leading "~" stands
// for the home folder (TypedFolder.h), and only a full path is taken, never
// one that would count from wherever the program happened to be started.

#include <QString>
#include <filesystem>
#include <optional>

// The folder the typed text names; nothing when it is relative.
std::optional<std::filesystem::path> TargetDirectory(const QString &typed);

// Where songs go unless the user says otherwise: in the documents folder, or
// in the home folder when the desktop names none.
std::filesystem::path DefaultTargetDirectory();
