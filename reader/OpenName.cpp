// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX takes every path by its narrow name.
#include "reader/OpenName.h"

#include "util/Utf8Path.h"

std::optional<std::string> NarrowOpenName(const std::filesystem::path &fileName) { return Utf8Of(fileName); }
