// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of TypedFolder.h.
#include "gui/window/TypedFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ExpandHomeShorthand(const QString &typed) {
  if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
    return QDir::homePath() + typed.mid(1);
  return typed;
}

QString NotAFullPathText(const QString &typed) {
  return QCoreApplication::translate(
             "TypedFolder", "Bitte einen vollständigen Pfad angeben.\n„%1“ beginnt weder mit „/“ noch mit „~/“.")
      .arg(typed);
}
