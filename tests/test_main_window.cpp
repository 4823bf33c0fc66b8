#include "app/MainUnit.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "platform/com/ComRuntime.h"
#include "platform/shell/ShellAutoComplete.h"
#include "tests/QtPrinters.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "tests/WindowTestMain.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLieder = fs::path(TABULIFT_FIXTURES) / "lieder.mdb";

// Song field by chooser, in the order of the form's tab order.
const QStringList kChoosers = {"SongMemoCombo", "TitleCombo",    "OTitleCombo",   "TextCombo",
                               "MusicCombo",    "TranslationCombo", "CopyrightCombo", "NatCopyCombo",
                               "KeywordsCombo", "KeyCombo",      "BibleCombo",    "SongbookCombo",
                               "CCLICombo",     "QuickfindCombo"};

// The dialogs as the test answers them; errors go to ShownErrors().
struct FakeDialogs final : TFormDialogs {
  std::function<std::optional<fs::path>()> openDatabase;
  std::function<std::optional<fs::path>(const fs::path &)> browseForFolder;

  std::optional<fs::path> OpenDatabase(QWidget *) override { return openDatabase(); }
  std::optional<fs::path> BrowseForFolder(const fs::path &folder, QWidget *) override {
    return browseForFolder ? browseForFolder(folder) : std::nullopt;
  }
  void ShowError(QWidget *, const QString &message) override { ShownErrors() << message; }
};

class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    CoInitialize(nullptr);
    RegisterShellAutoComplete();
    FOldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path().c_str(), 1);
    fs::create_directory(home.path() / "Documents");
    ShownErrors().clear();
    auto fakeDialogs = std::make_unique<FakeDialogs>();
    dialogs = fakeDialogs.get();
    dialogs->openDatabase = [this] {
      ++dialogsShown;
      return chosenDatabase;
    };
    form = std::make_unique<TForm1>(std::move(fakeDialogs));
  }
  void TearDown() override {
    form.reset();
    setenv("HOME", FOldHome.c_str(), 1);
    CoUninitialize();
  }

  template <typename T = QWidget> T *Find(const QString &name) const {
    T *widget = form->findChild<T *>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  QComboBox *Chooser(const QString &name) const { return Find<QComboBox>(name); }
  QLineEdit *Edit() const { return Find<QLineEdit>("ACEdit1"); }
  QPushButton *GoBtn() const { return Find<QPushButton>("GoBtn"); }

  QStringList Items(const QComboBox *combo) const {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
      items << combo->itemText(i);
    return items;
  }

  void OpenDatabase() { Find<QAction>("dxBarButton1")->trigger(); }

  void OpenTable(const QString &table) {
    chosenDatabase = kLieder;
    OpenDatabase();
    Find<QComboBox>("TableNamesCombo")->setCurrentText(table);
  }

  // What the choosers show, in tab order; "" where none is selected.
  QStringList Presets() const {
    QStringList shown;
    for (const QString &name : kChoosers)
      shown << Chooser(name)->currentText();
    return shown;
  }

  TempDir home;
  FakeDialogs *dialogs = nullptr; // owned by the form
  std::unique_ptr<TForm1> form;
  std::optional<fs::path> chosenDatabase;
  int dialogsShown = 0;

private:
  std::string FOldHome;
};

TEST_F(MainWindow, StartsWithTheDocumentsFolderAndTheStartButtonEnabled) {
  EXPECT_EQ(Edit()->text(), QString::fromStdString((home.path() / "Documents/Hymnora/Songs/Tabulift").string()));
  EXPECT_TRUE(GoBtn()->isEnabled());
  EXPECT_EQ(form->windowTitle(), "Hymnora Tabulift 1.0");
  EXPECT_EQ(Find<QComboBox>("TableNamesCombo")->count(), 0);
  for (const QString &name : kChoosers)
    EXPECT_EQ(Chooser(name)->count(), 0) << name.toStdString();
}

TEST_F(MainWindow, WithoutADocumentsFolderStartsRelative) {
  fs::remove(home.path() / "Documents");
  TForm1 other;
  EXPECT_EQ(other.findChild<QLineEdit *>("ACEdit1")->text(), "Hymnora/Songs/Tabulift");
}

TEST_F(MainWindow, TheStartButtonFollowsTheTargetDirectory) {
  Edit()->clear();
  EXPECT_FALSE(GoBtn()->isEnabled());
  QTest::keyClick(Edit(), Qt::Key_Space);
  EXPECT_EQ(Edit()->text(), " ");
  EXPECT_TRUE(GoBtn()->isEnabled());
}

TEST_F(MainWindow, OpeningADatabaseListsItsTablesAndTouchesNothingElse) {
  chosenDatabase = kLieder;
  OpenDatabase();
  const QComboBox *tables = Find<QComboBox>("TableNamesCombo");
  EXPECT_EQ(Items(tables), (QStringList{"Leer", "Lieder", "Songs"}));
  EXPECT_EQ(tables->currentIndex(), -1);
  EXPECT_EQ(Find<QTableView>("SongsGrid")->model()->columnCount(), 0);
  EXPECT_EQ(Chooser("TitleCombo")->count(), 0);
}

// "tabulift DATABASE", as the desktop's "Öffnen mit" starts it.
TEST_F(MainWindow, ADatabaseGivenAtStartOpensAsTheDialogWouldOpenIt) {
  form->OpenDatabase(kLieder);
  EXPECT_EQ(Items(Find<QComboBox>("TableNamesCombo")), (QStringList{"Leer", "Lieder", "Songs"}));
  EXPECT_EQ(dialogsShown, 0);

  const fs::path missing = home.path() / "fehlt.mdb";
  form->OpenDatabase(missing);
  ASSERT_EQ(ShownErrors().size(), 1);
  EXPECT_TRUE(ShownErrors().front().contains(QString::fromStdString(missing.string())))
      << ShownErrors().front().toStdString();
}

TEST_F(MainWindow, CancellingTheFileDialogChangesNothing) {
  OpenTable("Lieder");
  chosenDatabase.reset();
  OpenDatabase();
  EXPECT_EQ(dialogsShown, 2);
  EXPECT_EQ(Find<QComboBox>("TableNamesCombo")->count(), 3);
  EXPECT_EQ(Find<QTableView>("SongsGrid")->model()->rowCount(), 12);
  EXPECT_EQ(Chooser("TitleCombo")->currentText(), "Titel");
}

TEST_F(MainWindow, PickingATableShowsItAndPresetsTheChoosers) {
  OpenTable("Lieder");
  const QStringList columns = {"ID", "Titel", "Originaltitel", "Text", "Melodie", "Übersetzung", "Copyright",
                               "Stichwörter", "Tonart", "Bibelstelle", "Liederbuch", "CCLI", "Liedtext"};
  const QAbstractItemModel *grid = Find<QTableView>("SongsGrid")->model();
  ASSERT_EQ(grid->columnCount(), columns.size());
  for (int column = 0; column < columns.size(); ++column)
    EXPECT_EQ(grid->headerData(column, Qt::Horizontal).toString(), columns[column]);
  EXPECT_EQ(grid->rowCount(), 12);
  EXPECT_EQ(grid->index(0, 1).data().toString(), "Großer Gott, wir loben dich");

  for (const QString &name : kChoosers)
    EXPECT_EQ(Items(Chooser(name)), QStringList{""} + columns) << name.toStdString();
  EXPECT_EQ(Presets(), (QStringList{"Liedtext", "Titel", "Originaltitel", "Text", "Melodie", "Übersetzung",
                                    "Copyright", "", "Stichwörter", "Tonart", "Bibelstelle", "Liederbuch", "CCLI",
                                    "ID"}));
  EXPECT_EQ(Chooser("NatCopyCombo")->currentIndex(), -1);
}

TEST_F(MainWindow, EverySavedViewOpensInTheGridWithItsPresets) {
  chosenDatabase = fs::path(TABULIFT_FIXTURES) / "lieder-abfragen.mdb";
  OpenDatabase();
  const std::vector<std::pair<QString, int>> views = {
      {"Lieder nach Titel", 14}, {"Lieder mit Autor", 10}, {"Lieder ohne Autor", 4}, {"Kurze Titel", 7},
      {"Titel mit Nummer", 14}, {"Top 3", 3}, {"Anzahl je Autor", 2}, {"Eindeutige Tonarten", 12},
      {"Lieder 1990er", 6}, {"Suche Herr", 3}, {"Lieder je Liederbuch", 9}, {"Autoren und Titel", 10}};
  for (const auto &[view, rows] : views) {
    Find<QComboBox>("TableNamesCombo")->setCurrentText(view);
    EXPECT_EQ(Find<QTableView>("SongsGrid")->model()->rowCount(), rows) << view.toStdString();
  }
  EXPECT_EQ(ShownErrors(), QStringList{});
  Find<QComboBox>("TableNamesCombo")->setCurrentText("Lieder mit Autor");
  EXPECT_EQ(Chooser("SongMemoCombo")->currentText(), "Liedtext"); // the view's memo column
  EXPECT_EQ(Chooser("TitleCombo")->currentText(), "Titel");
}

TEST_F(MainWindow, PickingAnotherTableClearsTheEarlierChoices) {
  OpenTable("Lieder");
  Chooser("NatCopyCombo")->setCurrentText("Copyright");
  Find<QComboBox>("TableNamesCombo")->setCurrentText("Songs");
  EXPECT_EQ(Find<QTableView>("SongsGrid")->model()->columnCount(), 12);
  EXPECT_EQ(Presets(), (QStringList{"Lyrics", "Title", "", "Author", "Music", "Translator", "Copyright", "",
                                    "Keywords", "", "", "Songbook", "CCLI Number", "SongID"}));
}

TEST_F(MainWindow, TheStartButtonWritesTheSongsAndRestoresTheCursor) {
  TempDir target;
  OpenTable("Lieder");
  Edit()->setText(QString::fromStdString((target.path() / "Lieder").string()));
  // Sorting the grid changes only what the grid shows.
  Find<QTableView>("SongsGrid")->sortByColumn(1, Qt::DescendingOrder);
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join("\n").toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  const std::vector<std::string> files = FileNames(target.path() / "Lieder");
  EXPECT_EQ(files.size(), 10u);
  EXPECT_TRUE(ReadBytes(target.path() / "Lieder" / "Lobe den Herren (2).sng").find("#Key=Bb\r\n") !=
              std::string::npos);
}

struct ErrorCase {
  const char *name;
  bool pickTable;
  bool targetBlocked;
  const char *inTheWay; // a folder in the target under the name of a song's file, or nullptr
  const char *messageStart;
  const char *messageEnd; // how far the run got
};

void PrintTo(const ErrorCase &c, std::ostream *out) { *out << c.name; }

class MainWindowErrors : public MainWindow, public testing::WithParamInterface<ErrorCase> {};

// The error reaches the application's message box, and the window goes on.
TEST_P(MainWindowErrors, EndInTheMessageBox) {
  TempDir target;
  chosenDatabase = kLieder;
  OpenDatabase();
  if (GetParam().pickTable)
    Find<QComboBox>("TableNamesCombo")->setCurrentText("Lieder");
  std::ofstream(target.path() / "blocked") << "a file where the directory should be";
  if (GetParam().inTheWay)
    fs::create_directories(target.path() / "free" / GetParam().inTheWay);
  Edit()->setText(QString::fromStdString((target.path() / (GetParam().targetBlocked ? "blocked" : "free")).string()));

  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  ASSERT_EQ(ShownErrors().size(), 1);
  EXPECT_TRUE(ShownErrors().front().startsWith(GetParam().messageStart)) << ShownErrors().front().toStdString();
  EXPECT_TRUE(ShownErrors().front().endsWith(GetParam().messageEnd)) << ShownErrors().front().toStdString();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  Edit()->setText(QString::fromStdString((target.path() / "again").string()));
  Find<QComboBox>("TableNamesCombo")->setCurrentText("Lieder");
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  EXPECT_EQ(ShownErrors().size(), 1);
  EXPECT_EQ(FileNames(target.path() / "again").size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowErrors, testing::Values(
  ErrorCase{"TargetCannotBeCreated", true, true, nullptr, "Die Datei '", "\nEs wurde keine Datei geschrieben."},
  ErrorCase{"ASongsFileCannotBeMade", true, false, "Stille Nacht heilige Nacht.sng", "Die Datei '",
            "\nAbgebrochen nach 4 geschriebenen Dateien."},
  ErrorCase{"NoTableOpen", false, false, nullptr, "ADOTable1: Operation bei geschlossener Datenmenge nicht ausführbar.",
            "\nEs wurde keine Datei geschrieben."}),
  [](const auto &info) { return info.param.name; });

// A damaged file ends in the message box, which names it; the window goes on
// and opens the next file.
TEST_F(MainWindow, ADamagedDatabaseEndsInTheMessageBoxAndTheWindowGoesOn) {
  TempDir dir;
  const fs::path damaged = dir.path() / "lieder.mdb";
  std::ofstream(damaged, std::ios::binary) << ReadBytes(kLieder).substr(0, 150000); // cut short
  chosenDatabase = damaged;
  const auto *toolbar = Find<QToolBar>("Custom1");
  QTest::mouseClick(toolbar->widgetForAction(form->findChild<QAction *>("dxBarButton1")), Qt::LeftButton);
  ASSERT_EQ(ShownErrors().size(), 1);
  EXPECT_EQ(ShownErrors().front().toStdString(), "Die Datenbank '" + damaged.string() + "' ist beschädigt und kann nicht gelesen werden.");

  OpenTable("Songs");
  EXPECT_EQ(ShownErrors().size(), 1);
  EXPECT_EQ(Find<QTableView>("SongsGrid")->model()->rowCount(), 2);
}

// A table with rows missing: the grid shows those read, the message box says
// the rest is missing, and a run writes the songs read, then ends in the error.
TEST_F(MainWindow, ATableWithRowsMissingShowsTheRowsReadAndSaysSo) {
  TempDir dir;
  const fs::path damaged = dir.path() / "overflow.mdb";
  std::ofstream(damaged, std::ios::binary)
      << ReadBytes(fs::path(TABULIFT_FIXTURES) / "overflow.mdb").substr(0, 31 * 4096);
  chosenDatabase = damaged;
  OpenDatabase();
  Find<QComboBox>("TableNamesCombo")->setCurrentText("Lieder");
  const std::string missing = "Tabelle 'Lieder' in '" + damaged.string() +
                              "': 299 Zeilen erwartet, 253 gelesen. Die Datei ist vermutlich beschädigt.";
  ASSERT_EQ(ShownErrors().size(), 1);
  EXPECT_EQ(ShownErrors().front().toStdString(), missing + " Angezeigt werden die 253 gelesenen Zeilen.");
  EXPECT_EQ(Find<QTableView>("SongsGrid")->model()->rowCount(), 253);

  Edit()->setText(QString::fromStdString((dir.path() / "songs").string()));
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  ASSERT_EQ(ShownErrors().size(), 2);
  EXPECT_TRUE(ShownErrors().back().startsWith(QString::fromStdString(missing))) << ShownErrors().back().toStdString();
  EXPECT_EQ(FileNames(dir.path() / "songs").size(), 253u);
}

TEST_F(MainWindow, TheFolderBrowserStartsAtTheEditsFolderAndCancelChangesNothing) {
  fs::path askedFor;
  std::optional<fs::path> answer;
  dialogs->browseForFolder = [&](const fs::path &folder) {
    askedFor = folder;
    return answer;
  };
  const QString before = Edit()->text();
  QTest::mouseClick(Find<QPushButton>("btnBrowse"), Qt::LeftButton);
  EXPECT_EQ(askedFor, fs::path(before.toStdString()));
  EXPECT_EQ(Edit()->text(), before);

  answer = home.path() / "Łódź";
  QTest::mouseClick(Find<QPushButton>("btnBrowse"), Qt::LeftButton);
  EXPECT_EQ(Edit()->text(), QString::fromStdString((home.path() / "Łódź").string()));
}

TEST_F(MainWindow, TheGridAlternatesTheRowColoursFromTheFirstRow) {
  const QPalette palette = Find<QTableView>("SongsGrid")->palette();
  EXPECT_TRUE(Find<QTableView>("SongsGrid")->alternatingRowColors());
  EXPECT_EQ(palette.color(QPalette::Base), QColor(203, 226, 248));
  EXPECT_EQ(palette.color(QPalette::AlternateBase), QColor(221, 237, 251));
}

} // namespace
