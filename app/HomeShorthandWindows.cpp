// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of HomeShorthand.h.
#include "app/HomeShorthand.h"

QString ExpandHomeShorthand(const QString &typed) { return typed; }
