// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of TypedFolder.h.
#include "gui/window/TypedFolder.h"

#include <QCoreApplication>

QString ExpandHomeShorthand(const QString &typed) { return typed; }

QString NotAFullPathText(const QString &typed) {
  return QCoreApplication::translate("TypedFolder", "Bitte einen vollständigen Pfad angeben.\n„%1“ beginnt weder mit "
                                                    "einem Laufwerk wie „C:\\“ noch mit „\\\\Server\\“.")
      .arg(typed);
}
