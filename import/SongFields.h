// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fourteen song fields that a table's columns can feed, one per column
// chooser, and everything each of them is called: the window's chooser, the
// command line's name and the song document's setter, in one table.

#include <array>
#include <optional>
#include <string_view>

#include "song/CreateSngUnit.h"
#include "util/Unicode.h"

// In the order in which the import run resolves their columns: the song
// text (SongMemoCombo) first, then TitleCombo to QuickfindCombo.
enum TSongField {
  sfText,         // SongMemoCombo: the song text
  sfTitle,        // TitleCombo
  sfOTitle,       // OTitleCombo
  sfAuthor,       // TextCombo: the author of the words
  sfMelody,       // MusicCombo: the author of the melody
  sfTranslation,  // TranslationCombo
  sfNatCopyright, // NatCopyCombo
  sfCopyright,    // CopyrightCombo
  sfKeywords,     // KeywordsCombo
  sfKey,          // KeyCombo
  sfBible,        // BibleCombo
  sfSongBook,     // SongbookCombo
  sfCCLI,         // CCLICombo
  sfQuickFind,    // QuickfindCombo
};

constexpr int kSongFieldCount = sfQuickFind + 1;

struct TSongFieldInfo {
  TSongField Field;
  std::string_view ChooserName; // the window's drop-down
  std::string_view CliName;     // tabulift-cli's --map FIELD
  void (TSimpleSNG::*Setter)(std::string_view value); // writes the header entry, or the text
};

// Every field, in TSongField order; the header fields among them in the
// order the song's header lists them.
const std::array<TSongFieldInfo, kSongFieldCount> &SongFields();

const TSongFieldInfo &SongFieldInfo(TSongField field);
std::optional<TSongField> SongFieldNamed(std::string_view cliName);

// For each song field the name of the column that feeds it; empty: unmapped.
using TColumnChoices = std::array<Utf8String, kSongFieldCount>;
