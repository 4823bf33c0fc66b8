// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names of tables, queries and columns: compared as Access compares them, and
// quoted for SQLite.

#include <string>
#include <string_view>

// Letter case never counts in a name, umlauts included ("Länge" is "LÄNGE").
std::string NameKey(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// `text` between two `quote` characters, each `quote` in it doubled, as SQL
// writes names ('"') and text literals ("'").
std::string SqlQuoted(std::string_view text, char quote);

// "name" for SQLite, a double quote in it doubled.
inline std::string QuotedIdentifier(std::string_view name) { return SqlQuoted(name, '"'); }
