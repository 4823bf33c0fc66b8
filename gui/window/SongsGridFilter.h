// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the grid shows of the table: sorted by a header, and filtered column
// by column as the header drop-downs choose. The table itself, which the
// conversion reads, is never reordered or cut.

#include <map>

#include "gui/window/SongsGridSorter.h"

// A column's filter: every row, only empty cells, only filled cells, or the
// cells holding one value.
struct TColumnFilter {
  enum TKind { fkAll, fkBlank, fkNonBlank, fkValue };
  TKind Kind = fkAll;
  QString Value;
};

class SongsGridFilter : public SongsGridSorter {
  Q_OBJECT

public:
  explicit SongsGridFilter(QObject *parent = nullptr);

  void SetColumnFilter(int column, const TColumnFilter &filter);
  bool IsFiltered(int column) const { return FFilters.contains(column); }
  // Whether any column's filter hides rows.
  bool Filtering() const { return !FFilters.empty(); }

  // The column's distinct values in every row of the table, in the order of
  // the user's language, letter case ignored; the empty value left out.
  QStringList ColumnValues(int column) const;

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
  std::map<int, TColumnFilter> FFilters;
};
