// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column choosers and their presets from the column names. A chooser here
// is the plain model of a pick-only drop-down: the window copies its combo
// boxes into these, presets them and copies the selections back.

#include <string_view>
#include <vector>

#include "import/SongFields.h"
#include "ado/ADOTable.h"

struct TColumnChooser {
  std::vector<Utf8String> Items; // after filling: the empty entry, then the column names
  int ItemIndex = -1;            // -1: nothing selected; mapped only when above 0
};

using TColumnChoosers = std::array<TColumnChooser, kSongFieldCount>; // by TSongField

// A chooser for a table: the empty entry, then the field names in column
// order, nothing selected.
TColumnChooser ColumnChooserFor(const std::vector<TField> &fields);

// The index of the first item other than `excluded` that contains the
// fragment, letter case ignored in every script ("über" contains "ÜBER"); -1
// when none does.
int FindItemContaining(std::string_view fragment, const std::vector<Utf8String> &items, std::string_view excluded = {});

// Selects the first item other than `excluded` containing the fragment,
// unless the chooser already has a selection.
void PresetChooser(TColumnChooser &chooser, std::string_view fragment, std::string_view excluded = {});

// Presets the song text chooser with the first memo field, then thirteen
// choosers from the fragments of column names their song fields list; none
// of them takes the song text's column.
void AutoMapColumns(TColumnChoosers &choosers, const std::vector<TField> &fields);

// The choosers of a table as the window presets them: filled, then
// AutoMapColumns.
TColumnChoosers PresetColumnChoosers(const std::vector<TField> &fields);

// The columns the choosers name: a chooser's selected item when it is above
// entry 0, else unmapped.
TColumnChoices ChosenColumns(const TColumnChoosers &choosers);
