// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fourteen song fields that a table's columns can feed, one per column
// chooser, and everything each of them is: the song's header entry, the
// fragments of column names that preset its chooser, the window's chooser and
// the command line's name, in one table.

#include <array>
#include <optional>
#include <string_view>

#include "util/Unicode.h"

class TSimpleSNG;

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
  std::string_view HeaderName; // the song's header entry ("#Title"); none for the song text
  // Tried in this order, the first that any column name contains (letter
  // case ignored) presets the chooser; empty ones stand for none.
  std::array<std::string_view, 3> PresetFragments;
  std::string_view ChooserName; // the window's drop-down on BottomPanel
  std::string_view CliName;     // tabulift-cli's --map FIELD
};

// Every field, in TSongField order; the header fields among them in the
// order the song's header lists them.
const std::array<TSongFieldInfo, kSongFieldCount> &SongFields();

const TSongFieldInfo &SongFieldInfo(TSongField field);
std::optional<TSongField> SongFieldNamed(std::string_view cliName);

// Gives the song a field's value: the song text as its lines, the key
// normalised (SetKey), any other as its header entry; an empty value
// leaves the field out.
void SetSongField(TSimpleSNG &song, TSongField field, std::string_view value);

// For each song field the name of the column that feeds it; empty: unmapped.
using TColumnChoices = std::array<Utf8String, kSongFieldCount>;
