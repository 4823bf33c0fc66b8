// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux side of FolderDialogOptions.h.
#include "gui/window/FolderDialogOptions.h"

QFileDialog::Options FolderDialogOptions() {
  return QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog;
}
