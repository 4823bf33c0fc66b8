// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux side of TranslationsFolder.h.
#include "gui/window/TranslationsFolder.h"

#include <QCoreApplication>
#include <QDir>

QString TranslationsFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tabulift/translations"));
}
