// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of TranslationsFolder.h.
#include "gui/window/TranslationsFolder.h"

#include <QCoreApplication>

QString TranslationsFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/translations"); }
