// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the folder chooser is shown, one side per system: on Windows the
// system's own dialog, as every Windows program has it
// (FolderDialogOptionsWindows.cpp); on Linux Qt's own, since only it can be
// kept from making new folders (FolderDialogOptions.cpp).

#include <QFileDialog>

QFileDialog::Options FolderDialogOptions();
