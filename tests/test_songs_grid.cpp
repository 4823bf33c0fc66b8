// SPDX-License-Identifier: GPL-3.0-or-later
// The grid over a real table: its colours, its whole-row selection, and its
// headers, which sort and filter what is shown, clicked as a user would.

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "gui/window/ErrorReport.h"
#include "gui/window/SongsGrid.h"
#include "gui/window/SongsGridFilter.h"
#include "gui/window/SongsGridHeader.h"
#include "gui/window/SongsGridModel.h"
#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"
#include "ado/ConnectionString.h"
#include "tests/QtPrinters.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTitle = 1;
constexpr int kKey = 8;

class SongsGrid : public testing::Test {
protected:
  void SetUp() override {
    connection.SetConnectionString(JetConnectionString(fs::path(TABULIFT_FIXTURES) / "lieder.mdb"));
    table.SetConnection(&connection);
    table.SetTableName("Lieder");
    table.Open();
    model.Reload();
    filter = SetUpSongsGrid(grid, model);
    grid.resize(900, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }

  SongsGridHeader *Header() { return static_cast<SongsGridHeader *>(grid.horizontalHeader()); }

  // The column as the grid shows it, top to bottom.
  QStringList Shown(int column) const {
    QStringList cells;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
      cells << grid.model()->index(row, column).data().toString();
    return cells;
  }

  // Opens the column's filter list with a click on its header's button; the
  // list of values in it.
  QListView *OpenFilterList(int column) {
    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, Header()->FilterButtonRect(column).center());
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup->findChild<QListView *>() : nullptr;
  }

  void Pick(int column, const QString &entry) {
    QListView *list = OpenFilterList(column);
    ASSERT_NE(list, nullptr);
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, -1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found.front()).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  TADOConnection connection;
  TADOTable table;
  SongsGridModel model{table};
  QTableView grid;
  SongsGridFilter *filter = nullptr;
};

TEST_F(SongsGrid, RowsAlternateFromTheFirstAndTheHeadersAreFlatYellow) {
  const QImage image = grid.grab().toImage();
  const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
  for (int row = 0; row < 4; ++row) {
    const QPoint cell(origin.x() + grid.columnViewportPosition(kKey) + 2, origin.y() + grid.rowViewportPosition(row) + 2);
    EXPECT_EQ(image.pixelColor(cell), row % 2 == 0 ? QColor(203, 226, 248) : QColor(221, 237, 251)) << row;
  }

  const QImage header = Header()->grab().toImage();
  const QRect button = Header()->FilterButtonRect(kTitle);
  // Top to bottom, left of the header's text and beside the arrow: one colour, no shading.
  for (int y = 0; y < Header()->height() - 1; ++y) {
    EXPECT_EQ(header.pixelColor(Header()->sectionViewportPosition(kTitle) + 2, y), QColor(0xFF, 0xE4, 0x8A)) << y;
    EXPECT_EQ(header.pixelColor(button.left() + 1, y), QColor(0xFF, 0xE4, 0x8A)) << y;
  }
}

// The current row shows as a whole, with no frame around the cell that
// happens to be current.
TEST_F(SongsGrid, TheCurrentRowIsSelectedWholeWithoutACellFrame) {
  grid.setFocus();
  grid.setCurrentIndex(grid.model()->index(2, kTitle));
  ASSERT_TRUE(grid.selectionModel()->isRowSelected(2, {}));
  const QImage image = grid.viewport()->grab().toImage();
  const QColor selected = grid.palette().color(QPalette::Active, QPalette::Highlight);
  for (const int column : {kTitle, kTitle + 1}) {
    const QRect cell = grid.visualRect(grid.model()->index(2, column));
    for (int x = cell.left(); x < cell.right(); ++x)
      EXPECT_EQ(image.pixelColor(x, cell.top()), selected) << column << " " << x;
    for (int y = cell.top(); y < cell.bottom(); ++y)
      EXPECT_EQ(image.pixelColor(cell.left(), y), selected) << column << " " << y;
  }
}

TEST_F(SongsGrid, AClickOnAHeaderSortsAndOnItsButtonDoesNot) {
  const QStringList unsorted = Shown(kTitle);
  QListView *list = OpenFilterList(kTitle);
  ASSERT_NE(list, nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(Shown(kTitle), unsorted);

  const QPoint title(Header()->sectionViewportPosition(kTitle) + 10, Header()->height() / 2);
  QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, title);
  QStringList ascending = unsorted;
  std::sort(ascending.begin(), ascending.end(),
            [](const QString &a, const QString &b) { return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0; });
  EXPECT_EQ(Shown(kTitle), ascending);
  QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, title);
  std::reverse(ascending.begin(), ascending.end());
  EXPECT_EQ(Shown(kTitle), ascending);
  EXPECT_TRUE(Header()->sectionsMovable());
  EXPECT_EQ(Header()->sectionResizeMode(kTitle), QHeaderView::Interactive);
}

TEST_F(SongsGrid, TheFilterListOffersTheColumnsValuesInOrder) {
  QListView *list = OpenFilterList(kKey);
  ASSERT_NE(list, nullptr);
  QStringList entries;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    entries << list->model()->index(row, 0).data().toString();
  EXPECT_EQ(entries, (QStringList{"(Alle)", "(Leere)", "(Nicht leere)", " C-Dur", "A-Dur/fis-moll", "B-Dur", "Bb",
                                  "C", "cis", "Es-Dur", "F-Dur", "fis-moll", "G-Dur", "h"}));
  list->window()->close();
}

struct FilterCase {
  const char *name;
  std::vector<std::pair<int, QString>> picks; // column, entry of its list
  QStringList titles;
};

class Filters : public SongsGrid, public testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, ShowOnlyTheRowsPicked) {
  for (const auto &[column, entry] : GetParam().picks)
    Pick(column, entry);
  EXPECT_EQ(Shown(kTitle), GetParam().titles);
  EXPECT_EQ(table.RecordCount(), 12);
}

INSTANTIATE_TEST_SUITE_P(Cases, Filters, testing::Values(
  FilterCase{"OneValue", {{kTitle, "Lobe den Herren"}}, {"Lobe den Herren", "Lobe den Herren"}},
  FilterCase{"TwoColumns", {{kTitle, "Lobe den Herren"}, {kKey, "Bb"}}, {"Lobe den Herren"}},
  FilterCase{"Blank", {{kTitle, "(Leere)"}}, {""}},
  FilterCase{"NonBlank", {{kKey, "(Nicht leere)"}, {kTitle, "(Leere)"}}, {""}},
  FilterCase{"AllAgain", {{kTitle, "Lobe den Herren"}, {kTitle, "(Alle)"}},
             {"Großer Gott, wir loben dich", "Lobe den Herren", "Nun danket alle Gott", "Ein feste Burg ist unser Gott",
              "Stille Nacht, heilige Nacht!", "Ohne Liedtext", "Nur Leerzeilen", "", "Lobe den Herren",
              "Preis – Dank € „Ehre“ … Café", "Langer Text", "???"}}),
  [](const auto &info) { return std::string(info.param.name); });

// A cell that cannot be read while the grid paints shows empty; its error
// is reported, not thrown into the painting.
TEST_F(SongsGrid, ACellThatCannotBeReadShowsEmptyAndIsReported) {
  QStringList reported;
  SetErrorDisplay([&](const QString &message) { reported << message; });
  table.Close(); // the model not told
  EXPECT_FALSE(grid.model()->index(0, kTitle).data().isValid());
  EXPECT_FALSE(grid.model()->headerData(kTitle, Qt::Horizontal).toString() == "Titel");
  grid.viewport()->repaint();
  QTRY_COMPARE(reported.size(), 1);
  EXPECT_EQ(reported.front(), "Tabelle 'Lieder': Operation bei geschlossener Datenmenge nicht ausführbar.");
  model.Reload();
  SetErrorDisplay({});
}

TEST_F(SongsGrid, TheTableShownAnewShowsEveryRowAgain) {
  Pick(kTitle, "Lobe den Herren");
  ASSERT_TRUE(filter->IsFiltered(kTitle));
  model.Reload();
  EXPECT_FALSE(filter->IsFiltered(kTitle));
  EXPECT_EQ(grid.model()->rowCount(), 12);
}

// With 20,000 titles the search field finds the few that hold what is typed,
// and Enter filters by the first of them.
TEST(SongsGridSearch, NarrowsTwentyThousandValuesToThoseTyped) {
  QStandardItemModel titles(20000, 1);
  for (int row = 0; row < titles.rowCount(); ++row)
    titles.setData(titles.index(row, 0), QStringLiteral("Lied %1").arg(row, 5, 10, QLatin1Char('0')),
                   SongsGridModel::ValueRole);
  QTableView grid;
  SongsGridFilter *filter = SetUpSongsGrid(grid, titles);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  auto *header = static_cast<SongsGridHeader *>(grid.horizontalHeader());
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->FilterButtonRect(0).center());
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  auto *search = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  ASSERT_NE(search, nullptr);
  auto *list = QApplication::activePopupWidget()->findChild<QListView *>();
  EXPECT_EQ(list->model()->rowCount(), 20003);

  QTest::keyClicks(search, "2345");
  QStringList found;
  for (int row = 0; row < list->model()->rowCount(); ++row)
    found << list->model()->index(row, 0).data().toString();
  EXPECT_EQ(found, (QStringList{"(Alle)", "(Leere)", "(Nicht leere)", "Lied 02345", "Lied 12345"}));
  QTest::keyClick(search, Qt::Key_Down); // to the second found
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(filter->IsFiltered(0));
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(grid.model()->index(0, 0).data(SongsGridModel::ValueRole).toString(), "Lied 12345");
}

} // namespace

TEST(SongsGridText, ShowsEveryScriptAsTheDatabaseHoldsIt) {
  TADOConnection connection;
  connection.SetConnectionString(JetConnectionString(fs::path(TABULIFT_FIXTURES) / "lieder-unicode.mdb"));
  TADOTable table;
  table.SetConnection(&connection);
  table.SetTableName("Lieder");
  table.SetCellLimit(SongsGridModel::ShownBytes);
  table.Open();
  SongsGridModel model(table);
  model.Reload();
  EXPECT_EQ(model.index(0, kTitle).data().toString(), QString::fromUtf8("Господь – пастырь мой"));
  EXPECT_EQ(model.index(5, 5).data().toString(), QString::fromUtf8("奇异恩典，何等甘甜，  我罪已得赦免。")); // CR LF: two blanks
  EXPECT_EQ(model.index(6, kTitle).data().toString(), QString::fromUtf8("Freude 😀 schöner Götterfunken"));
  // 200 Cyrillic letters are 400 bytes: the cell keeps whole letters only
  EXPECT_EQ(model.index(11, kTitle).data().toString().size(), SongsGridModel::ShownBytes / 2);
}
