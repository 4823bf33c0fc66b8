// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TTntStringList.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

void CheckIndex(int index, int count) {
  // Valid indexes run from 0 to count-1: index 3 in a list of 3 throws.
  if (index < 0 || index >= count)
    throw std::out_of_range("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
}

} // namespace

// Case-insensitive comparison by the collator's locale drives both the sort order and equality.
TTntStringList::TTntStringList() { FCollator.setCaseSensitivity(Qt::CaseInsensitive); }

std::u16string_view TTntStringList::Strings(int index) const {
  CheckIndex(index, Count());
  const QString &s = FStrings[index];
  // The view points into the entry's own buffer and holds only while that entry stays unchanged.
  return {reinterpret_cast<const char16_t *>(s.utf16()), static_cast<std::size_t>(s.size())};
}

bool TTntStringList::Find(const QString &s, int &index) const {
  // Binary search needs the list sorted by this same collator, which Add keeps; in ["apfel",
  // "Birne"], Find("birne") gives index 1 and true, Find("Banane") gives index 1 and false.
  const auto place = std::lower_bound(FStrings.begin(), FStrings.end(), s,
                                      [this](const QString &a, const QString &b) { return FCollator.compare(a, b) < 0; });
  index = static_cast<int>(place - FStrings.begin());
  return place != FStrings.end() && FCollator.compare(*place, s) == 0;
}

void TTntStringList::Add(const QString &s) {
  int index;
  if (!Find(s, index))
    FStrings.insert(index, s);
}

void TTntStringList::Delete(int index) {
  CheckIndex(index, Count());
  FStrings.removeAt(index);
}

void TTntStringList::Assign(const winapi::TTntStrings &source) {
  if (&source == this)
    return; // clearing first would lose every entry
  Clear();
  for (int i = 0; i < source.Count(); ++i) {
    const std::u16string_view s = source.Strings(i);
    // Add sorts and drops entries equal regardless of case, so the result may be shorter than the
    // source and in a different order.
    Add(QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())));
  }
}
