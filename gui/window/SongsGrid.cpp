// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/SongsGrid.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/window/SongsGridFilter.h"
#include "gui/window/SongsGridHeader.h"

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

constexpr int kMaxColumnWidth = 300;

// Entered by Tab, the grid marks its current row (the first when none is
// current yet), so that the keys' place can be seen.
class TMarkRowOnFocus : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const auto reason =
        event->type() == QEvent::FocusIn ? static_cast<QFocusEvent *>(event)->reason() : Qt::NoFocusReason;
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
      auto *grid = static_cast<QTableView *>(watched);
      const QModelIndex current = grid->currentIndex();
      if (!current.isValid() && grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
      else if (current.isValid() && !grid->selectionModel()->isRowSelected(current.row()))
        grid->selectRow(current.row());
    }
    return false;
  }
};

// Shown in the grid while it has no table to show.
void AddEmptyHint(QTableView &grid) {
  auto *hint = new QLabel(QCoreApplication::translate("SongsGrid", "Datenbank öffnen (Strg+O) und eine Tabelle wählen"),
                          grid.viewport());
  hint->setObjectName(QStringLiteral("EmptyGridHint"));
  hint->setAlignment(Qt::AlignCenter);
  hint->setEnabled(false); // the greyed text of a placeholder
  auto *layout = new QVBoxLayout(grid.viewport());
  layout->addWidget(hint);
  const auto showWhenEmpty = [&grid, hint] { hint->setVisible(grid.model()->columnCount() == 0); };
  QObject::connect(grid.model(), &QAbstractItemModel::modelReset, hint, showWhenEmpty);
  showWhenEmpty();
}

} // namespace

void FitColumnsToContent(QTableView &grid) {
  grid.resizeColumnsToContents();
  QHeaderView &header = *grid.horizontalHeader();
  for (int column = 0; column < header.count(); ++column)
    if (header.sectionSize(column) > kMaxColumnWidth)
      header.resizeSection(column, kMaxColumnWidth);
}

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
  grid.installEventFilter(new TMarkRowOnFocus(&grid));
  AddEmptyHint(grid);

  QPalette palette = grid.palette();
  palette.setColor(QPalette::Base, QColor(203, 226, 248));          // rows 1, 3, 5, ...
  palette.setColor(QPalette::AlternateBase, QColor(221, 237, 251)); // rows 2, 4, 6, ...
  grid.setPalette(palette);
  grid.setAlternatingRowColors(true);
  return filter;
}
