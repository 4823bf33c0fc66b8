// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/SongsGridHeader.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QVBoxLayout>

#include "gui/window/SongsGridFilter.h"

namespace {

constexpr int kButtonWidth = 14;
// Kept free at the section's right end, where a drag resizes the column.
constexpr int kGripWidth = 4;
constexpr int kListWidth = 240;
constexpr int kListHeight = 300;
constexpr int kShownCharacters = 80;
// The entries before the column's values: "(Alle)", "(Leere)", "(Nicht leere)".
constexpr int kFixedEntries = 3;

const QColor kHeaderColour(255, 228, 138);
const QColor kBorderColour(201, 169, 74);
// A filtered column's button stands out: it hides rows.
const QColor kFilteredButton(0, 84, 166);

// A cell's value as one line of the list.
QString ListText(const QString &value) {
  QString line = value.left(kShownCharacters);
  for (QChar &c : line)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
      c = QLatin1Char(' ');
  return value.size() > kShownCharacters ? line + QStringLiteral("...") : line;
}

// The column's values whose text holds what is searched for, letter case
// ignored; the fixed entries always.
class TSearchedValues : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override {
    return sourceRow < kFixedEntries || QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
  }
};

// The values of one column to pick a filter from, with a field that
// narrows them as the user types; a pick sets the filter and closes the
// list, as Esc does without one.
class TFilterList : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(TFilterList) // QFrame's would translate in Qt's own context

public:
  TFilterList(SongsGridFilter &filter, int column, QWidget *parent)
      : QFrame(parent, Qt::Popup), FFilter(filter), FColumn(column), FSearch(new QLineEdit(this)),
        FList(new QListView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FilterList"));
    setFrameShape(QFrame::StyledPanel);
    FSearch->setObjectName(QStringLiteral("FilterSearch"));
    FSearch->setPlaceholderText(tr("Suchen"));
    FSearch->setClearButtonEnabled(true);
    FSearch->installEventFilter(this);

    auto *values = new QStandardItemModel(this);
    Add(*values, tr("(Alle)"), {TColumnFilter::fkAll, {}});
    Add(*values, tr("(Leere)"), {TColumnFilter::fkBlank, {}});
    Add(*values, tr("(Nicht leere)"), {TColumnFilter::fkNonBlank, {}});
    for (const QString &value : filter.ColumnValues(column))
      Add(*values, ListText(value), {TColumnFilter::fkValue, value});
    FSearched.setSourceModel(values);
    FSearched.setFilterCaseSensitivity(Qt::CaseInsensitive);
    FList->setModel(&FSearched);
    FList->setUniformItemSizes(true); // tens of thousands of values stay quick
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setCurrentIndex(FSearched.index(0, 0));
    connect(FList, &QListView::activated, this, &TFilterList::Pick);
    connect(FList, &QListView::clicked, this, &TFilterList::Pick);
    connect(FSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
      FSearched.setFilterFixedString(text);
      // The first value found, ready for Enter.
      const int first = text.isEmpty() || FSearched.rowCount() == kFixedEntries ? 0 : kFixedEntries;
      FList->setCurrentIndex(FSearched.index(first, 0));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(FSearch);
    layout->addWidget(FList);
  }

  void Open() {
    show();
    FSearch->setFocus();
  }

protected:
  // The search field keeps the keys; moves and Enter act on the list.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == FSearch && event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: QCoreApplication::sendEvent(FList, event); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (FList->currentIndex().isValid())
          Pick(FList->currentIndex());
        return true;
      default: break;
      }
    }
    return QFrame::eventFilter(watched, event);
  }

  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Escape)
      close();
    else
      QFrame::keyPressEvent(event);
  }

private:
  void Add(QStandardItemModel &values, const QString &text, const TColumnFilter &choice) {
    values.appendRow(new QStandardItem(text));
    FChoices.push_back(choice);
  }

  void Pick(const QModelIndex &index) {
    FFilter.SetColumnFilter(FColumn, FChoices[static_cast<std::size_t>(FSearched.mapToSource(index).row())]);
    close();
  }

  SongsGridFilter &FFilter;
  int FColumn;
  QLineEdit *FSearch;
  QListView *FList;
  TSearchedValues FSearched;
  std::vector<TColumnFilter> FChoices;
};

// Where a popup of `size` below `anchor` stays whole on the screen: it moves
// left, or above the anchor, as far as it must.
QPoint InsideTheScreen(const QRect &anchor, const QSize &size, const QScreen *screen) {
  QPoint place(anchor.right() - size.width() + 1, anchor.bottom() + 1);
  if (!screen)
    return place;
  const QRect area = screen->availableGeometry();
  if (place.y() + size.height() > area.bottom() + 1 && anchor.top() - size.height() >= area.top())
    place.setY(anchor.top() - size.height());
  place.setX(qBound(area.left(), place.x(), qMax(area.left(), area.right() + 1 - size.width())));
  place.setY(qBound(area.top(), place.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
  return place;
}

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
  if (FFilter.IsFiltered(logicalIndex)) {
    painter->fillRect(button.adjusted(1, 1, -1, -2), kFilteredButton);
    arrow.palette.setColor(QPalette::ButtonText, Qt::white);
  }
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
  list->setFont(font()); // a popup takes no font from the window it belongs to
  list->resize(qMax(kListWidth, sectionSize(logicalIndex)), kListHeight);
  const QRect button = FilterButtonRect(logicalIndex);
  const QRect anchor(viewport()->mapToGlobal(button.topLeft()), button.size());
  list->move(InsideTheScreen(anchor, list->size(), screen()));
  list->Open();
}
