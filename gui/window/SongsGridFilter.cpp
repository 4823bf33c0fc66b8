// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/SongsGridFilter.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

#include "gui/window/SongsGridModel.h"

SongsGridFilter::SongsGridFilter(QObject *parent) : SongsGridSorter(parent) {
  setSortRole(SongsGridModel::SortRole);
  setSortCaseSensitivity(Qt::CaseInsensitive);
  setSortLocaleAware(true);
  // Another table, or the same one anew: the old choices name other columns.
  connect(this, &QAbstractItemModel::modelReset, this, [this] { FFilters.clear(); });
}

void SongsGridFilter::SetColumnFilter(int column, const TColumnFilter &filter) {
  if (filter.Kind == TColumnFilter::fkAll)
    FFilters.erase(column);
  else
    FFilters[column] = filter;
  // Only the rows are filtered anew; the sorter's cached ranks stay valid, as they index the
  // source's rows.
  invalidateRowsFilter();
  emit headerDataChanged(Qt::Horizontal, column, column); // the header marks a filtered column
}

QStringList SongsGridFilter::ColumnValues(int column) const {
  const QAbstractItemModel *source = sourceModel();
  // The set keeps the duplicate test quick; the list keeps the values until they are sorted.
  QSet<QString> seen;
  QStringList values;
  for (int row = 0; row < source->rowCount(); ++row) {
    const QString value = source->index(row, column).data(SongsGridModel::ValueRole).toString();
    if (!value.isEmpty() && !seen.contains(value)) {
      seen.insert(value);
      values << value;
    }
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Letter case is ignored only in the order, so "abc" and "ABC" stay two entries, side by side.
  std::sort(values.begin(), values.end(), collator);
  return values;
}

bool SongsGridFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const {
  // The filters combine as AND: a row shows only if every filtered column accepts it; with none
  // set, every row shows.
  for (const auto &[column, filter] : FFilters) {
    const QString value =
        sourceModel()->index(sourceRow, column, sourceParent).data(SongsGridModel::ValueRole).toString();
    // Compares the whole ValueRole text, not the cut display text, so a value picked from
    // ColumnValues matches exactly.
    const bool accepted = filter.Kind == TColumnFilter::fkBlank      ? value.isEmpty()
                          : filter.Kind == TColumnFilter::fkNonBlank ? !value.isEmpty()
                                                                     : value == filter.Value;
    if (!accepted)
      return false;
  }
  return true;
}
