// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name libmdb opens a database by. libmdb opens by a narrow name, UTF-8,
// which the programs' manifest makes Windows' narrow encoding. Windows'
// narrow calls take no path of 260 characters or more, not even in the
// extended-length form (the C runtime refuses its "?"): a longer path goes
// by its short (8.3) form, which Windows keeps for most volumes.

#include <filesystem>
#include <optional>
#include <string>

// The name to open; none when the path is too long for a narrow call even in
// its short form. A file that is not there keeps its name, so that opening
// it tells why.
std::optional<std::string> NarrowOpenName(const std::filesystem::path &fileName);
