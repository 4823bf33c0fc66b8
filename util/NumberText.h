// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as text, whatever the process's locale: with "." as decimal point
// where the data layer shows a value, and as a German Windows writes and reads
// them where Access turns a number into text (CStr, &, Format) or back. Neither
// asks the C library's locale: the command line runs in the user's, and the
// Windows build has none.

#include <optional>
#include <string>
#include <string_view>

// At most `digits` significant digits, as printf's %g writes them (Access
// shows 15).
std::string SignificantDigits(double value, int digits = 15);

// Exactly `decimals` digits after the point, as printf's %.*f writes them.
std::string FixedDecimals(double value, int decimals);

// Exactly `decimals` digits after the point, from the 15 significant digits
// Access keeps of a Double, rounded half away from zero as Format rounds
// (2.345 gives "2.35", where the Double itself lies below 2.345).
std::string RoundedDecimals(double value, int decimals);

// A number as CStr and & write it on a German Windows: at most 15
// significant digits, a decimal comma, no thousands separator, "1E+20".
std::string GermanNumberText(double value);

// A text as a German Windows reads it as a number: blanks around it, a sign,
// "." between digits as thousands separator (ignored), "," as decimal comma,
// an exponent ("1,5E3"). nullopt for anything else, the empty text too.
std::optional<double> ParseGermanNumber(std::string_view text);
