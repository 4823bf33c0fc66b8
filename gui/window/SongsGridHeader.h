// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grid's column headers: a click sorts, a drag moves or resizes a column,
// and the drop-down button at each header's right end filters the shown rows
// by that column's values, as the grid of the original did.

#include <QHeaderView>

class SongsGridFilter;

class SongsGridHeader : public QHeaderView {
  Q_OBJECT

public:
  SongsGridHeader(SongsGridFilter &filter, QWidget *parent = nullptr);

  // Where the column's drop-down button is, in the header's coordinates.
  QRect FilterButtonRect(int logicalIndex) const;

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
  QSize sectionSizeFromContents(int logicalIndex) const override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  void ShowFilterList(int logicalIndex);

  SongsGridFilter &FFilter;
};
