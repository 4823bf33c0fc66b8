// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as text with "." as decimal point, whatever the locale: the command
// line runs in the user's locale, and a German one would write "2,5".

#include <string>

// At most `digits` significant digits, as printf's %g writes them (Access
// shows 15).
std::string SignificantDigits(double value, int digits = 15);

// Exactly `decimals` digits after the point, as printf's %.*f writes them.
std::string FixedDecimals(double value, int decimals);
