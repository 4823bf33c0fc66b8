// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window as its tests drive it: fake dialogs that answer as the test
// says, the fixture that makes the window, and what tests look at.

#include "gui/window/MainUnit.h"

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
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

#include "gui/window/PathText.h"
#include "gui/window/SongsGridHeader.h"
#include "gui/com/ComRuntime.h"
#include "gui/shell/ShellAutoComplete.h"
#include "tests/QtPrinters.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"
#include "tests/WindowTestMain.h"

namespace fs = std::filesystem;

namespace window_test {

const fs::path kLieder = fs::path(TABULIFT_FIXTURES) / "lieder.mdb";

// Song field by chooser, in the order of the form's tab order.
const QStringList kChoosers = {"SongMemoCombo",    "TitleCombo",     "OTitleCombo",  "TextCombo",     "MusicCombo",
                               "TranslationCombo", "CopyrightCombo", "NatCopyCombo", "KeywordsCombo", "KeyCombo",
                               "BibleCombo",       "SongbookCombo",  "CCLICombo",    "QuickfindCombo"};

// The dialogs as the test answers them; errors go to ShownErrors().
struct FakeDialogs final : TFormDialogs {
  std::function<std::optional<fs::path>()> openDatabase;
  std::function<std::optional<fs::path>(const fs::path &)> browseForFolder;
  QStringList results;
  bool openFolderAnswer = false; // "Ordner öffnen" pressed in the result message
  bool fileManager = true;       // the desktop has one to open a folder in
  std::vector<fs::path> openedFolders;
  bool stopAnswer = false; // stopping a run agreed to
  int stopQuestions = 0;
  std::optional<bool> filterAnswer; // converting every row with a filter on; unset: not expected
  QStringList filterQuestions;
  bool minimizedAtResult = false;

  std::optional<fs::path> OpenDatabase(QWidget *) override { return openDatabase(); }
  std::optional<fs::path> BrowseForFolder(const fs::path &folder, QWidget *) override {
    return browseForFolder ? browseForFolder(folder) : std::nullopt;
  }
  void ShowError(QWidget *, const QString &message) override { ShownErrors() << message; }
  bool ShowRunResult(QWidget *parent, const QString &message) override {
    results << message;
    minimizedAtResult = parent->window()->isMinimized();
    return openFolderAnswer;
  }
  bool OpenFolder(const fs::path &folder) override {
    openedFolders.push_back(folder);
    return fileManager;
  }
  bool ConfirmStopRun(QWidget *) override {
    ++stopQuestions;
    return stopAnswer;
  }
  bool ConfirmFilteredRun(QWidget *, const QString &message) override {
    filterQuestions << message;
    EXPECT_TRUE(filterAnswer.has_value()) << "asked: " << message.toStdString();
    return filterAnswer.value_or(false);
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

inline QString Native(const fs::path &path) { return QString::fromStdString(path.string()); }

// The song files in the folder; none when it is missing.
inline std::size_t SongCount(const fs::path &folder) {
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
    // A failed test tells what the window said, which may be its cause.
    if (HasFailure())
      for (const QString &message : ShownErrors())
        ADD_FAILURE() << "the window said: " << message.toStdString();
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

  SongsGridHeader *Header() const {
    return static_cast<SongsGridHeader *>(Find<QTableView>("SongsGrid")->horizontalHeader());
  }

  // Clicks the column's filter button; the list that opens, its search field focused.
  QWidget *OpenFilterList(int column) {
    QTest::mouseClick(Header()->viewport(), Qt::LeftButton, {}, Header()->FilterButtonRect(column).center());
    return QApplication::activePopupWidget();
  }

  QString StatusLine() const { return Find<QLabel>("RowCount")->text(); }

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

} // namespace window_test
