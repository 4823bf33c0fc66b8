// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's --encoding argument: which encoding the song files get.

#include <optional>
#include <string>
#include <string_view>

#include "song/CreateSngUnit.h"

// The argument's words, ", " between them: "auto, windows-1252, utf-8".
std::string SongEncodingNameList();

// The encoding a word names (letter case as listed); nullopt for any other.
std::optional<TSongEncoding> ParseSongEncoding(std::string_view argument);
