// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The home folder's shorthand in a typed folder, one side per system: on
// Linux a leading "~" stands for the home folder, as in a shell
// (HomeShorthand.cpp); Windows has no such shorthand, "~" is a name there
// like any other (HomeShorthandWindows.cpp).

#include <QString>

// The typed text with the shorthand replaced by the home folder.
QString ExpandHomeShorthand(const QString &typed);
