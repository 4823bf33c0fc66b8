// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid's sorting proxy. Sorting compares rows by a rank per row, worked
// out once per column from the sort role's values: numbers by value, text by
// the locale's collation (letter case as the proxy's sortCaseSensitivity).
// The plain proxy builds two values and a collator for every comparison,
// which freezes the window for seconds on a quarter of a million rows.
// Rows without a value sort last, as with the plain proxy.

#include <QSortFilterProxyModel>
#include <map>
#include <vector>

class SongsGridSorter : public QSortFilterProxyModel {
public:
  explicit SongsGridSorter(QObject *parent = nullptr);

  void setSourceModel(QAbstractItemModel *sourceModel) override;

protected:
  bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
  const std::vector<int> &Ranks(int column) const;
  std::vector<int> WorkOutRanks(int column) const;

  // The ranks of the columns sorted so far, until the source's rows change.
  mutable std::map<int, std::vector<int>> FRanks;
};
