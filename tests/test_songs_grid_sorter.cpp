// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/SongsGridSorter.h"

#include <QStandardItemModel>
#include <memory>
#include <gtest/gtest.h>

namespace {

constexpr int kSortRole = Qt::UserRole;

// One column of sort values; an invalid QVariant is a row without a value.
std::unique_ptr<QStandardItemModel> ColumnOf(const QVariantList &values) {
  auto model = std::make_unique<QStandardItemModel>(static_cast<int>(values.size()), 1);
  for (int row = 0; row < values.size(); ++row) {
    model->setData(model->index(row, 0), row, Qt::DisplayRole);
    model->setData(model->index(row, 0), values[row], kSortRole);
  }
  return model;
}

// The source rows in the order the proxy shows them.
std::vector<int> Shown(const QSortFilterProxyModel &proxy) {
  std::vector<int> rows;
  for (int row = 0; row < proxy.rowCount(); ++row)
    rows.push_back(proxy.mapToSource(proxy.index(row, 0)).row());
  return rows;
}

std::vector<int> Order(QSortFilterProxyModel &proxy, QAbstractItemModel &source, Qt::SortOrder direction) {
  proxy.setSourceModel(&source);
  proxy.setSortRole(kSortRole);
  proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
  proxy.setSortLocaleAware(true);
  proxy.sort(0, direction);
  return Shown(proxy);
}

} // namespace

// The ranks give the order the plain proxy gives, both ways: collation with
// umlauts and letter case ignored, equal keys in their rows' order, numbers by
// value, rows without a value last, long texts by their whole text.
TEST(SongsGridSorter, SortsAsThePlainProxy) {
  const std::vector<QVariantList> columns = {
      {"Zion", "äpfel", "Apfel", "apfel", "Über", "uber", "", "Ende", "ende", "Ärger", "10 Gebote", "2 Wege"},
      {3.5, QVariant(), -1.0, 10.0, 2.0, QVariant(), 2.0, 0.0},
      // Long texts that begin alike: their keys are of their starts only.
      {QString(70, 'x') + "b", QString(70, 'x') + "a", QString(70, 'X') + "a", QString(64, 'x'), QString(70, 'x') + "b",
       QString(63, 'x') + "y", QString(100, 'w')}};
  for (const QVariantList &values : columns)
    for (const Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      const auto model = ColumnOf(values);
      QSortFilterProxyModel plain;
      SongsGridSorter ranked;
      EXPECT_EQ(Order(ranked, *model, direction), Order(plain, *model, direction));
    }
}

// Ranks worked out for a column are forgotten when the rows change.
TEST(SongsGridSorter, SortsChangedRowsAnew) {
  const auto model = ColumnOf({"b", "a", "c"});
  SongsGridSorter sorter;
  EXPECT_EQ(Order(sorter, *model, Qt::AscendingOrder), (std::vector<int>{1, 0, 2}));
  model->setData(model->index(2, 0), "0", kSortRole); // the proxy sorts again at once
  EXPECT_EQ(Shown(sorter), (std::vector<int>{2, 1, 0}));
  model->setRowCount(2);
  sorter.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(Shown(sorter), (std::vector<int>{0, 1}));
}
