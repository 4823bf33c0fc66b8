// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SongsGrid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include "app/SongsGridFilter.h"
#include "app/SongsGridHeader.h"

namespace {

// Whole rows are selected; a frame around the current cell would suggest
// that one cell could be picked.
class TRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
  }
};

} // namespace

SongsGridFilter *SetUpSongsGrid(QTableView &grid, QAbstractItemModel &model) {
  auto *filter = new SongsGridFilter(&grid);
  filter->setSourceModel(&model);
  grid.setHorizontalHeader(new SongsGridHeader(*filter, &grid));
  grid.setModel(filter);
  // Unsorted at first: the rows as the table gives them.
  grid.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  grid.setSortingEnabled(true);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setItemDelegate(new TRowDelegate(&grid));
  grid.setTabKeyNavigation(false);

  QPalette palette = grid.palette();
  palette.setColor(QPalette::Base, QColor(203, 226, 248));          // rows 1, 3, 5, ...
  palette.setColor(QPalette::AlternateBase, QColor(221, 237, 251)); // rows 2, 4, 6, ...
  grid.setPalette(palette);
  grid.setAlternatingRowColors(true);
  return filter;
}
