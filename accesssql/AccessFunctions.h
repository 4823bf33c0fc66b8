// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Access's operators and functions as SQLite functions (ACCESS_LEFT, ACCESS_LIKE,
// ...), with Access's rules for NULL, and its text order as the collation
// ACCESS. The translator (AccessSqlTranslator.h) writes the calls.

struct sqlite3;

// Raises ESqlError when SQLite refuses a registration.
void RegisterAccessFunctions(sqlite3 *database);

// Whether a statement failed (SQLite's extended error code) in one of the
// functions with Access's own words, which reach the user as they stand;
// SQLite's own messages are English.
bool IsAccessFunctionError(int extendedCode);
