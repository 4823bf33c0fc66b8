// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TargetDirectory.h"

#include <QDir>

#include "util/DUtil.h"

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() { return fs::path(QDir::homePath().toStdString()); }

} // namespace

std::optional<fs::path> TargetDirectory(const QString &typed) {
  fs::path folder;
  if (typed == QLatin1String("~"))
    folder = HomeFolder();
  else if (typed.startsWith(QLatin1String("~/")))
    folder = HomeFolder() / typed.mid(2).toStdString();
  else
    folder = typed.toStdString();
  if (!folder.is_absolute())
    return std::nullopt;
  return folder;
}

fs::path DefaultTargetDirectory() {
  const fs::path documents = GetMyDocumentsPath();
  return (documents.empty() ? HomeFolder() : documents) / "Hymnora" / "Songs" / "Tabulift";
}
