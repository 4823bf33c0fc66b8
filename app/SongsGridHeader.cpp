// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SongsGridHeader.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "app/SongsGridFilter.h"

namespace {

constexpr int kButtonWidth = 14;
// Kept free at the section's right end, where a drag resizes the column.
constexpr int kGripWidth = 4;
constexpr int kListWidth = 240;
constexpr int kListHeight = 300;
constexpr int kShownCharacters = 80;

const QColor kHeaderColour(255, 228, 138);
const QColor kBorderColour(201, 169, 74);
// The filtered column's arrow stands out from the others.
const QColor kFilteredArrow(0, 0, 255);

// A cell's value as one line of the list.
QString ListText(const QString &value) {
  QString line = value.left(kShownCharacters);
  for (QChar &c : line)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
      c = QLatin1Char(' ');
  return value.size() > kShownCharacters ? line + QStringLiteral("...") : line;
}

// The values of one column to pick a filter from; a pick sets the filter and
// closes the list, as Esc does without one.
class TFilterList : public QListWidget {
public:
  TFilterList(SongsGridFilter &filter, int column, QWidget *parent) : QListWidget(parent) {
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FilterList"));
    setUniformItemSizes(true); // tens of thousands of values stay quick
    Add(QStringLiteral("(Alle)"), {TColumnFilter::fkAll, {}});
    Add(QStringLiteral("(Leere)"), {TColumnFilter::fkBlank, {}});
    Add(QStringLiteral("(Nicht leere)"), {TColumnFilter::fkNonBlank, {}});
    for (const QString &value : filter.ColumnValues(column))
      Add(ListText(value), {TColumnFilter::fkValue, value});
    setCurrentRow(0);
    connect(this, &QListWidget::itemActivated, this, [this, &filter, column](QListWidgetItem *item) {
      filter.SetColumnFilter(column, FChoices[row(item)]);
      close();
    });
    connect(this, &QListWidget::itemClicked, this, &QListWidget::itemActivated);
  }

protected:
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Escape)
      close();
    else
      QListWidget::keyPressEvent(event);
  }

private:
  void Add(const QString &text, const TColumnFilter &choice) {
    addItem(text);
    FChoices.push_back(choice);
  }

  std::vector<TColumnFilter> FChoices;
};

} // namespace

SongsGridHeader::SongsGridHeader(SongsGridFilter &filter, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), FFilter(filter) {
  setSectionsClickable(true);
  setSectionsMovable(true);
  setSectionResizeMode(QHeaderView::Interactive);
  setSortIndicatorShown(true);
  setHighlightSections(false);
  // Flat in the header colour: the style's own header would shade it.
  setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; border: none;"
                               " border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 1px 4px; }")
                    .arg(kHeaderColour.name(), kBorderColour.name()));
}

QRect SongsGridHeader::FilterButtonRect(int logicalIndex) const {
  const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex) - 1 - kGripWidth;
  return QRect(right - kButtonWidth + 1, 0, kButtonWidth, height());
}

void SongsGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  // The header's text and sort arrow to the left of the button, which the
  // section's border divides from them.
  const QRect button(rect.right() - kGripWidth - kButtonWidth + 1, rect.top(), kButtonWidth, rect.height());
  painter->save(); // the style leaves its clip behind
  QHeaderView::paintSection(painter, rect.adjusted(0, 0, -(kButtonWidth + kGripWidth), 0), logicalIndex);
  painter->restore();
  const QRect strip = rect.adjusted(button.left() - rect.left(), 0, 0, 0);
  painter->fillRect(strip, kHeaderColour);
  painter->setPen(kBorderColour);
  painter->drawLine(strip.topRight(), strip.bottomRight());
  painter->drawLine(strip.bottomLeft(), strip.bottomRight());

  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = button.adjusted(2, 0, -2, -1);
  if (FFilter.IsFiltered(logicalIndex))
    arrow.palette.setColor(QPalette::ButtonText, kFilteredArrow);
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
}

QSize SongsGridHeader::sectionSizeFromContents(int logicalIndex) const {
  return QHeaderView::sectionSizeFromContents(logicalIndex) + QSize(kButtonWidth + kGripWidth, 0);
}

void SongsGridHeader::mousePressEvent(QMouseEvent *event) {
  const int logicalIndex = logicalIndexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && logicalIndex >= 0 &&
      FilterButtonRect(logicalIndex).contains(event->position().toPoint())) {
    ShowFilterList(logicalIndex);
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void SongsGridHeader::ShowFilterList(int logicalIndex) {
  auto *list = new TFilterList(FFilter, logicalIndex, this);
  const QRect button = FilterButtonRect(logicalIndex);
  list->resize(qMax(kListWidth, sectionSize(logicalIndex)), kListHeight);
  list->move(viewport()->mapToGlobal(QPoint(button.right() - list->width() + 1, height())));
  list->show();
  list->setFocus();
}
