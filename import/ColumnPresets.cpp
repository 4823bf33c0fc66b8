// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ColumnPresets.h"

#include <algorithm>

TColumnChooser ColumnChooserFor(const std::vector<TField> &fields) {
  TColumnChooser chooser;
  chooser.Items.emplace_back();
  for (const TField &field : fields)
    chooser.Items.push_back(field.FieldName());
  return chooser;
}

int FindItemContaining(std::string_view fragment, const std::vector<Utf8String> &items, std::string_view excluded) {
  const Utf8String foldedFragment = SimpleCaseFold(fragment);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] != excluded && SimpleCaseFold(items[i]).find(foldedFragment) != Utf8String::npos)
      return static_cast<int>(i);
  return -1;
}

void PresetChooser(TColumnChooser &chooser, std::string_view fragment, std::string_view excluded) {
  if (chooser.ItemIndex != -1)
    return;
  if (const int index = FindItemContaining(fragment, chooser.Items, excluded); index != -1)
    chooser.ItemIndex = index;
}

void AutoMapColumns(TColumnChoosers &choosers, const std::vector<TField> &fields) {
  Utf8String songText;
  const auto memo = std::find_if(fields.begin(), fields.end(), [](const TField &f) { return f.IsMemo(); });
  std::vector<Utf8String> &items = choosers[sfText].Items;
  if (memo != fields.end())
    if (const auto item = std::find(items.begin(), items.end(), memo->FieldName()); item != items.end()) {
      choosers[sfText].ItemIndex = static_cast<int>(item - items.begin());
      songText = *item;
    }
  // The song's whole text in a header entry ("TEXT" finds "Liedtext" for the
  // author) would repeat the song in its header.
  for (const TSongFieldInfo &field : SongFields())
    for (const std::string_view fragment : field.PresetFragments)
      if (!fragment.empty())
        PresetChooser(choosers[field.Field], fragment, songText);
}

TColumnChoosers PresetColumnChoosers(const std::vector<TField> &fields) {
  TColumnChoosers choosers;
  choosers.fill(ColumnChooserFor(fields));
  AutoMapColumns(choosers, fields);
  return choosers;
}

TColumnChoices ChosenColumns(const TColumnChoosers &choosers) {
  TColumnChoices columns;
  for (int field = 0; field < kSongFieldCount; ++field) {
    const TColumnChooser &chooser = choosers[field];
    if (chooser.ItemIndex > 0 && chooser.ItemIndex < static_cast<int>(chooser.Items.size()))
      columns[field] = chooser.Items[chooser.ItemIndex];
  }
  return columns;
}
