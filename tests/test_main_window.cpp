// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "app/PathText.h"
#include "app/SongsGridHeader.h"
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
  QStringList results;
  bool openFolderAnswer = false; // "Ordner öffnen" pressed in the result message
  bool fileManager = true;       // the desktop has one to open a folder in
  std::vector<fs::path> openedFolders;
  bool closeAnswer = false; // closing during a run agreed to
  int closeQuestions = 0;

  std::optional<fs::path> OpenDatabase(QWidget *) override { return openDatabase(); }
  std::optional<fs::path> BrowseForFolder(const fs::path &folder, QWidget *) override {
    return browseForFolder ? browseForFolder(folder) : std::nullopt;
  }
  void ShowError(QWidget *, const QString &message) override { ShownErrors() << message; }
  bool ShowRunResult(QWidget *, const QString &message) override {
    results << message;
    return openFolderAnswer;
  }
  bool OpenFolder(const fs::path &folder) override {
    openedFolders.push_back(folder);
    return fileManager;
  }
  bool ConfirmCloseDuringRun(QWidget *) override {
    ++closeQuestions;
    return closeAnswer;
  }
};

// Does something while the next run goes on, once its first song is written:
// the run lets the window take events then for the first time.
class DuringTheRun : public QObject {
public:
  explicit DuringTheRun(std::function<void(QDialog *progress)> action) : FAction(std::move(action)) {
    qApp->installEventFilter(this);
  }
  ~DuringTheRun() override { qApp->removeEventFilter(this); }
  bool Done() const { return FDone; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched->objectName() == "RunProgress") {
      qApp->removeEventFilter(this);
      auto *progress = static_cast<QDialog *>(watched);
      QTimer::singleShot(0, this, [this, progress] {
        FAction(progress);
        FDone = true;
      });
    }
    return false;
  }

private:
  std::function<void(QDialog *)> FAction;
  bool FDone = false;
};

QString Native(const fs::path &path) { return QString::fromStdString(path.string()); }

// The song files in the folder; none when it is missing.
std::size_t SongCount(const fs::path &folder) {
  if (!fs::exists(folder))
    return 0;
  const std::vector<std::string> names = FileNames(folder);
  return std::count_if(names.begin(), names.end(), [](const std::string &name) { return name.ends_with(".sng"); });
}

class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    winapi::CoInitialize(nullptr);
    winapi::RegisterShellAutoComplete();
    FOldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(PathText(home.path())));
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
    qputenv("HOME", FOldHome);
    winapi::CoUninitialize();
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

  // The Lieder table, to be written into `folder`.
  void ReadyToRun(const fs::path &folder) {
    OpenTable("Lieder");
    Edit()->setText(Native(folder));
  }

  // Shown and active, as keyboard shortcuts and Tab need it.
  void ShowActive() {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Tab from the focused control; the name of the control that has the focus then.
  QString TabFrom(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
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
  QByteArray FOldHome;
};

TEST_F(MainWindow, StartsWithTheDocumentsFolderAndTheStartButtonEnabled) {
  EXPECT_EQ(Edit()->text(), QString::fromStdString((home.path() / "Documents/Hymnora/Songs/Tabulift").string()));
  EXPECT_TRUE(GoBtn()->isEnabled());
  EXPECT_EQ(form->windowTitle(), "Hymnora Tabulift 1.0");
  EXPECT_EQ(Find<QComboBox>("TableNamesCombo")->count(), 0);
  for (const QString &name : kChoosers)
    EXPECT_EQ(Chooser(name)->count(), 0) << name.toStdString();
}

TEST_F(MainWindow, WithoutADocumentsFolderStartsInTheHomeFolder) {
  fs::remove(home.path() / "Documents");
  TForm1 other(std::make_unique<FakeDialogs>());
  EXPECT_EQ(other.findChild<QLineEdit *>("ACEdit1")->text(), Native(home.path() / "Hymnora/Songs/Tabulift"));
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

// Sorting and filtering the grid change only what the grid shows.
TEST_F(MainWindow, TheStartButtonWritesEveryRowWhateverTheGridShows) {
  TempDir target;
  ReadyToRun(target.path() / "Lieder");
  auto *grid = Find<QTableView>("SongsGrid");
  grid->sortByColumn(1, Qt::DescendingOrder);
  auto *header = static_cast<SongsGridHeader *>(grid->horizontalHeader());
  form->show();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->FilterButtonRect(1).center());
  auto *filterList = qobject_cast<QListWidget *>(QApplication::activePopupWidget());
  ASSERT_NE(filterList, nullptr);
  QTest::keyClick(filterList, Qt::Key_Down); // "(Leere)": the row without a title
  QTest::keyClick(filterList, Qt::Key_Return);
  ASSERT_EQ(grid->model()->rowCount(), 1);

  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join("\n").toStdString();
  EXPECT_EQ(SongCount(target.path() / "Lieder"), 10u);
  EXPECT_TRUE(ReadBytes(target.path() / "Lieder" / "Lobe den Herren (2).sng").find("#Key=Bb\r\n") !=
              std::string::npos);
  EXPECT_EQ(grid->model()->rowCount(), 1);
}

struct ResultCase {
  const char *name;
  bool openFolder;
  bool fileManager;
};

class RunResults : public MainWindow, public testing::WithParamInterface<ResultCase> {};

TEST_P(RunResults, SayWhatTheRunDidAndOpenTheFolderOnRequest) {
  TempDir target;
  ReadyToRun(target.path() / "Lieder");
  dialogs->openFolderAnswer = GetParam().openFolder;
  dialogs->fileManager = GetParam().fileManager;
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  EXPECT_EQ(dialogs->results, QStringList{"10 Lieder geschrieben, 2 Zeilen ohne Liedtext übersprungen, 1 Datei "
                                          "umbenannt (gleicher Titel).\n\nOrdner: " +
                                          Native(target.path() / "Lieder")});
  EXPECT_EQ(dialogs->openedFolders,
            GetParam().openFolder ? std::vector<fs::path>{target.path() / "Lieder"} : std::vector<fs::path>{});
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(ShownErrors(), GetParam().fileManager ? QStringList{}
                                                  : QStringList{"Der Ordner „" + Native(target.path() / "Lieder") +
                                                                "“ kann nicht geöffnet werden."});
}

// A second run into the same folder finds every song there as it would
// write it, and says so.
TEST_F(MainWindow, ASecondRunCountsTheUnchangedSongs) {
  TempDir target;
  ReadyToRun(target.path() / "Lieder");
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  ASSERT_EQ(dialogs->results.size(), 2);
  EXPECT_EQ(dialogs->results[1], "0 Lieder geschrieben, 10 Lieder unverändert, 2 Zeilen ohne Liedtext übersprungen, "
                                 "1 Datei umbenannt (gleicher Titel).\n\nOrdner: " +
                                     Native(target.path() / "Lieder"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunResults, testing::Values(ResultCase{"Closed", false, true},
                                                            ResultCase{"OpenFolder", true, true},
                                                            ResultCase{"NoFileManager", true, false}),
                         [](const auto &info) { return info.param.name; });

// While a run lasts its dialog is in front of the window, modal, with the
// counts; the window takes no clicks, keys or shortcuts.
TEST_F(MainWindow, NothingElseInTheWindowReactsDuringARun) {
  TempDir target;
  ReadyToRun(target.path() / "Lieder");
  ShowActive();
  auto *tables = Find<QComboBox>("TableNamesCombo");
  DuringTheRun inTheRun([&](QDialog *progress) {
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(progress->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(progress->findChild<QLabel *>("RunCount")->text(), "1 von 12 Liedern");
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);
    QTest::mouseClick(GoBtn(), Qt::LeftButton);
    QTest::keyClick(GoBtn(), Qt::Key_Space);
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(tables, Qt::Key_Down);
    QTest::keyClick(Edit(), Qt::Key_Return);
  });
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  ASSERT_TRUE(inTheRun.Done());
  EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join("\n").toStdString();
  EXPECT_EQ(dialogs->results.size(), 1);
  EXPECT_EQ(dialogsShown, 1); // the file dialog only before the run
  EXPECT_EQ(tables->currentText(), "Lieder");
  EXPECT_EQ(SongCount(target.path() / "Lieder"), 10u);
  EXPECT_TRUE(GoBtn()->isEnabled());
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(form->findChild<QDialog *>("RunProgress"), nullptr);
}

struct StopCase {
  const char *name;
  std::function<void(QDialog *)> stop;
};

class StoppingARun : public MainWindow, public testing::WithParamInterface<StopCase> {};

// "Abbrechen", Esc and the dialog's close button stop the run after the song
// it is writing; the files written stay.
TEST_P(StoppingARun, EndsAfterTheCurrentSongAndKeepsTheFiles) {
  TempDir target;
  ReadyToRun(target.path() / "Lieder");
  form->show();
  DuringTheRun inTheRun([&](QDialog *progress) {
    GetParam().stop(progress);
    EXPECT_TRUE(progress->isVisible());
  });
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  ASSERT_TRUE(inTheRun.Done());
  EXPECT_EQ(FileNames(target.path() / "Lieder"), std::vector<std::string>{"Gro\xC3\x9F" "er Gott wir loben dich.sng"});
  EXPECT_EQ(dialogs->results, QStringList{"Abgebrochen nach 1 von 12 Liedern: 1 Lied geschrieben.\n"
                                          "Die geschriebenen Dateien bleiben erhalten.\n\nOrdner: " +
                                          Native(target.path() / "Lieder")});
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppingARun, testing::Values(
  StopCase{"Abbrechen", [](QDialog *progress) {
    auto *button = progress->findChild<QPushButton *>("StopButton");
    EXPECT_EQ(button->text(), "Abbrechen");
    QTest::mouseClick(button, Qt::LeftButton);
  }},
  StopCase{"Escape", [](QDialog *progress) { QTest::keyClick(progress, Qt::Key_Escape); }},
  StopCase{"CloseButton", [](QDialog *progress) { progress->close(); }}),
  [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, ClosingTheWindowDuringARunAsksFirst) {
  for (const bool agreed : {false, true}) {
    SCOPED_TRACE(agreed ? "agreed" : "refused");
    TempDir target;
    ReadyToRun(target.path() / "Lieder");
    form->show();
    dialogs->closeAnswer = agreed;
    dialogs->results.clear();
    DuringTheRun inTheRun([&](QDialog *) { form->close(); });
    QTest::mouseClick(GoBtn(), Qt::LeftButton);

    ASSERT_TRUE(inTheRun.Done());
    EXPECT_EQ(form->isVisible(), !agreed);
    EXPECT_EQ(SongCount(target.path() / "Lieder"), agreed ? 1u : 10u);
    EXPECT_EQ(dialogs->results.size(), agreed ? 0 : 1);
  }
  EXPECT_EQ(dialogs->closeQuestions, 2);
}

TEST_F(MainWindow, ClosingTheWindowWithoutARunAsksNothing) {
  form->show();
  EXPECT_TRUE(form->close());
  EXPECT_EQ(dialogs->closeQuestions, 0);
}

struct RefusalCase {
  const char *name;
  bool pickTable;
  QString target; // a leading "@" stands for the test's folder
  bool noSongText;
  QString message;
};

class RefusedRuns : public MainWindow, public testing::WithParamInterface<RefusalCase> {};

// A run that could not do what the user wants is refused before anything is
// written or made.
TEST_P(RefusedRuns, SayWhyAndMakeNothing) {
  const RefusalCase &c = GetParam();
  TempDir target;
  QDir::setCurrent(Native(target.path()));
  chosenDatabase = kLieder;
  OpenDatabase();
  if (c.pickTable)
    Find<QComboBox>("TableNamesCombo")->setCurrentText("Lieder");
  if (c.noSongText)
    Chooser("SongMemoCombo")->setCurrentIndex(0);
  Edit()->setText(QString(c.target).replace("@", Native(target.path())));

  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  EXPECT_EQ(ShownErrors(), QStringList{c.message});
  EXPECT_TRUE(dialogs->results.isEmpty());
  EXPECT_TRUE(fs::is_empty(target.path()));
  QDir::setCurrent("/");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRuns, testing::Values(
  RefusalCase{"NoTableOpen", false, "@/Lieder", false, "Bitte zuerst eine Tabelle wählen."},
  RefusalCase{"Relative", true, "Lieder", false,
              "Bitte einen vollständigen Pfad angeben.\n„Lieder“ beginnt weder mit „/“ noch mit „~/“."},
  RefusalCase{"RelativeWithDot", true, "./Lieder", false,
              "Bitte einen vollständigen Pfad angeben.\n„./Lieder“ beginnt weder mit „/“ noch mit „~/“."},
  RefusalCase{"AnotherUsersHome", true, "~root/Lieder", false,
              "Bitte einen vollständigen Pfad angeben.\n„~root/Lieder“ beginnt weder mit „/“ noch mit „~/“."},
  RefusalCase{"NoSongTextColumn", true, "@/Lieder", true,
              "Keine Spalte für „Song Text:“ gewählt: ohne Liedtext wird keine Datei geschrieben.\n"
              "Bitte die Spalte mit dem Liedtext wählen."}),
  [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, ALeadingTildeIsTheHomeFolder) {
  for (const QString &typed : {QString("~/Lieder"), QString("~")}) {
    OpenTable("Lieder");
    Edit()->setText(typed);
    QTest::mouseClick(GoBtn(), Qt::LeftButton);
    const fs::path written = typed == "~" ? home.path() : home.path() / "Lieder";
    EXPECT_EQ(SongCount(written), 10u) << typed.toStdString();
    EXPECT_TRUE(dialogs->results.last().endsWith("Ordner: " + Native(written)));
  }
  EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join("\n").toStdString();
}

struct ErrorCase {
  const char *name;
  bool targetBlocked;
  const char *inTheWay; // a folder in the target under the name of a song's file, or nullptr
  const char *messageStart;
  const char *messageEnd; // how far the run got
};

void PrintTo(const ErrorCase &c, std::ostream *out) { *out << c.name; }

class MainWindowErrors : public MainWindow, public testing::WithParamInterface<ErrorCase> {};

// The error reaches the application's message box instead of a result, and
// the window goes on.
TEST_P(MainWindowErrors, EndInTheMessageBox) {
  TempDir target;
  std::ofstream(target.path() / "blocked") << "a file where the directory should be";
  if (GetParam().inTheWay)
    fs::create_directories(target.path() / "free" / GetParam().inTheWay);
  ReadyToRun(target.path() / (GetParam().targetBlocked ? "blocked" : "free"));

  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  ASSERT_EQ(ShownErrors().size(), 1);
  EXPECT_TRUE(ShownErrors().front().startsWith(GetParam().messageStart)) << ShownErrors().front().toStdString();
  EXPECT_TRUE(ShownErrors().front().endsWith(GetParam().messageEnd)) << ShownErrors().front().toStdString();
  EXPECT_TRUE(dialogs->results.isEmpty());
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(Find<QWidget>("ClientArea")->isEnabled());

  Edit()->setText(Native(target.path() / "again"));
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  EXPECT_EQ(ShownErrors().size(), 1);
  EXPECT_EQ(SongCount(target.path() / "again"), 10u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowErrors, testing::Values(
  ErrorCase{"TargetCannotBeCreated", true, nullptr, "Die Datei '", "\nEs wurde keine Datei geschrieben."},
  ErrorCase{"ASongsFileCannotBeMade", false, "Stille Nacht heilige Nacht.sng", "Die Datei '",
            "\nAbgebrochen nach 4 geschriebenen Dateien."}),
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

  // A folder typed as the run takes it; a relative one names no folder to start at.
  for (const auto &[typed, startsAt] : {std::pair<QString, fs::path>{"~/Lieder", home.path() / "Lieder"},
                                        std::pair<QString, fs::path>{"Lieder", fs::path()}}) {
    Edit()->setText(typed);
    QTest::mouseClick(Find<QPushButton>("btnBrowse"), Qt::LeftButton);
    EXPECT_EQ(askedFor, startsAt) << typed.toStdString();
  }

  answer = home.path() / "Łódź";
  QTest::mouseClick(Find<QPushButton>("btnBrowse"), Qt::LeftButton);
  EXPECT_EQ(Edit()->text(), QString::fromStdString((home.path() / "Łódź").string()));
}

TEST_F(MainWindow, CtrlOOpensADatabaseAndTheTooltipSaysSo) {
  ShowActive();
  chosenDatabase = kLieder;
  QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_EQ(Find<QComboBox>("TableNamesCombo")->count(), 3);
  EXPECT_EQ(Find<QAction>("dxBarButton1")->toolTip(), "Datenbank öffnen (Strg+O)");
}

// Tab walks the window's controls, the table drop-down included, and leaves
// the grid at once; the arrow keys move within the grid.
TEST_F(MainWindow, TabWalksTheControlsAndLeavesTheGrid) {
  OpenTable("Lieder");
  ShowActive();
  Find<QComboBox>("TableNamesCombo")->setFocus();
  QStringList walked;
  for (int control = 0; control < 19; ++control)
    walked << TabFrom();
  const QStringList tabOrder =
      QStringList{"SongsGrid"} + kChoosers + QStringList{"GoBtn", "ACEdit1", "btnBrowse", "TableNamesCombo"};
  EXPECT_EQ(walked, tabOrder);

  auto *grid = Find<QTableView>("SongsGrid");
  EXPECT_EQ(TabFrom(), "SongsGrid");
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  EXPECT_EQ(TabFrom(), "SongMemoCombo");
  EXPECT_EQ(TabFrom(Qt::ShiftModifier), "SongsGrid");
  EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(MainWindow, EnterAndSpacePressTheFocusedButton) {
  int browsed = 0;
  dialogs->browseForFolder = [&](const fs::path &) {
    ++browsed;
    return std::nullopt;
  };
  ShowActive();
  auto *browse = Find<QPushButton>("btnBrowse");
  browse->setFocus();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
    QTest::keyClick(browse, key);
  EXPECT_EQ(browsed, 3);

  TempDir target;
  ReadyToRun(target.path() / "Lieder");
  GoBtn()->setFocus();
  QTest::keyClick(GoBtn(), Qt::Key_Return);
  EXPECT_EQ(dialogs->results.size(), 1);
}

// Enter in the target edit starts the run, unless it picks from the
// completion list.
TEST_F(MainWindow, EnterInTheTargetEditStartsTheRun) {
  TempDir target;
  fs::create_directory(target.path() / "Lieder");
  ReadyToRun(target.path());
  ShowActive();
  Edit()->setFocus();
  Edit()->setText(Native(target.path()) + "/");
  QTest::keyClick(Edit(), Qt::Key_L);
  QWidget *completion = QApplication::activePopupWidget();
  ASSERT_NE(completion, nullptr);
  QTest::keyClick(completion, Qt::Key_Down);
  QTest::keyClick(completion, Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(dialogs->results.isEmpty());
  EXPECT_TRUE(Edit()->text().startsWith(Native(target.path() / "Lieder"))) << Edit()->text().toStdString();

  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(dialogs->results.size(), 1);
  EXPECT_EQ(SongCount(target.path() / "Lieder"), 10u);
  EXPECT_EQ(form->focusWidget(), Edit()); // where the keys were before the run
}

// The toolbar is as wide as its items and cannot be hidden: no menu offers it.
TEST_F(MainWindow, TheToolbarStaysWhereItIs) {
  ShowActive();
  auto *toolbar = Find<QToolBar>("Custom1");
  bool menuShown = false;
  QTimer::singleShot(0, form.get(), [&] {
    if (QWidget *menu = QApplication::activePopupWidget()) {
      menuShown = true;
      menu->close();
    }
  });
  // What a right-click on the toolbar asks for.
  const QPoint place(toolbar->width() - 3, toolbar->height() / 2);
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, place, toolbar->mapToGlobal(place));
  QApplication::sendEvent(toolbar, &rightClick);
  QCoreApplication::processEvents();
  EXPECT_FALSE(menuShown);
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_EQ(toolbar->width(), toolbar->sizeHint().width());
  EXPECT_LT(toolbar->width(), form->width() / 2);
  EXPECT_FALSE(toolbar->isMovable());
  EXPECT_FALSE(toolbar->isFloatable());
}

} // namespace
