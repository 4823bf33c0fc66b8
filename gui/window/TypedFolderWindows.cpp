// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of TypedFolder.h.
#include "gui/window/TypedFolder.h"

QString ExpandHomeShorthand(const QString &typed) { return typed; }

QString HowAFullPathBegins() { return QStringLiteral("mit einem Laufwerk wie „C:\\“ noch mit „\\\\Server\\“"); }
