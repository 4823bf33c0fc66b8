// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/TargetDirectory.h"

#include <QDir>

#include "gui/window/TypedFolder.h"
#include "gui/window/PathText.h"
#include "util/DUtil.h"

namespace fs = std::filesystem;

std::optional<fs::path> TargetDirectory(const QString &typed) {
  // Complete by the system's rule: on Windows with a drive letter ("C:\Lieder")
  // or as a share ("\\server\freigabe\Lieder").
  fs::path folder = PathOfText(ExpandHomeShorthand(typed));
  if (!folder.is_absolute())
    return std::nullopt;
  return folder;
}

fs::path DefaultTargetDirectory() {
  const fs::path documents = GetMyDocumentsPath();
  return (documents.empty() ? PathOfText(QDir::homePath()) : documents) / "Hymnora" / "Songs" / "Tabulift";
}
