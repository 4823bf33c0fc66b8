// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the window's own goes through a translation, so that a
// language can be added without touching the code. A translator that marks
// each text of the program's contexts ("⟦…⟧") is installed before the window
// is built; whatever the window, its dialogs and its messages then show must
// be marked, but for the data they show (names, paths, values), each kind
// named below with its reason. A text added without tr() shows unmarked.

#include "tests/MainWindowTest.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QListView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>
#include <fstream>

#include "gui/window/ErrorReport.h"
#include "gui/window/RunTexts.h"
#include "gui/window/SongsGridFilter.h"
#include "tests/NextDialog.h"

namespace {

using namespace window_test;

// Marks the texts of the program's contexts while it lives; Qt's own (its
// classes: "Q" and a capital) are left to Qt's translations.
class MarkingTranslator : public QTranslator {
public:
  MarkingTranslator() { QCoreApplication::installTranslator(this); }
  ~MarkingTranslator() override { QCoreApplication::removeTranslator(this); }

  QString translate(const char *context, const char *sourceText, const char *, int) const override {
    const bool qts = context && context[0] == 'Q' && QChar::isUpper(context[1]);
    return qts ? QString() : QStringLiteral("⟦%1⟧").arg(QString::fromUtf8(sourceText));
  }
  bool isEmpty() const override { return false; }
};

// Whether no letter of the text is outside the marks. A mark may hold
// another, as a sentence holds a count: the innermost go first.
bool Translated(QString text) {
  static const QRegularExpression innermost(QStringLiteral("⟦[^⟦⟧]*⟧"));
  for (qsizetype before = -1; before != text.size();) {
    before = text.size();
    text.remove(innermost);
  }
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// A text shown, and where: the name of the widget (of its nearest named
// ancestor for Qt's unnamed parts) and what of it.
struct ShownText {
  QObject *source;
  QString where;
  QString text;
};

QString NameOf(const QObject *object) {
  while (object && object->objectName().isEmpty())
    object = object->parent();
  return object ? object->objectName() : QString();
}

// Every text the widget and the widgets in it show, the hidden ones left out.
std::vector<ShownText> ShownTexts(QWidget &top) {
  std::vector<ShownText> shown;
  const auto add = [&](QObject *source, const char *what, const QString &text) {
    if (!text.isEmpty())
      shown.push_back({source, NameOf(source) + '/' + what, text});
  };
  QList<QWidget *> widgets = top.findChildren<QWidget *>();
  widgets.prepend(&top);
  for (QWidget *widget : widgets) {
    if (!widget->isVisibleTo(&top))
      continue;
    if (widget->isWindow())
      add(widget, "title", widget->windowTitle());
    add(widget, "tooltip", widget->toolTip());
    add(widget, "status tip", widget->statusTip());
    add(widget, "what's this", widget->whatsThis());
    if (auto *label = qobject_cast<QLabel *>(widget))
      add(label, "text", label->text());
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
      add(button, "button", button->text());
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
      add(group, "title", group->title());
    else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
      add(edit, "text", edit->text());
      add(edit, "placeholder", edit->placeholderText());
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
      for (int item = 0; item < combo->count(); ++item)
        add(combo, "entry", combo->itemText(item));
    } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
      for (int section = 0; section < header->count(); ++section)
        add(header, "header", header->model()->headerData(section, header->orientation()).toString());
    } else if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
      const QAbstractItemModel &model = *view->model();
      for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
        for (int column = 0; column < model.columnCount(view->rootIndex()); ++column)
          add(view, "cell", model.index(row, column, view->rootIndex()).data().toString());
    }
  }
  for (QAction *action : top.findChildren<QAction *>()) {
    add(action, "action", action->text());
    add(action, "action tooltip", action->toolTip());
  }
  return shown;
}

// A kind of data shown: why it is not translated, and which texts it covers.
struct DataRule {
  const char *reason;
  std::function<bool(const ShownText &)> covers;
  bool needed = false;
};

// Each text is translated, or data by one of the rules.
void ExpectTranslated(const std::vector<ShownText> &shown, std::vector<DataRule> &rules) {
  ASSERT_FALSE(shown.empty());
  for (const ShownText &text : shown) {
    if (Translated(text.text))
      continue;
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const DataRule &r) { return r.covers(text); });
    if (rule != rules.end())
      rule->needed = true;
    else
      ADD_FAILURE() << text.where.toStdString() << " shows untranslated: " << text.text.toStdString();
  }
}

void ExpectTranslated(const QStringList &texts) {
  std::vector<ShownText> shown;
  for (const QString &text : texts)
    shown.push_back({nullptr, QStringLiteral("message"), text});
  std::vector<DataRule> none;
  ExpectTranslated(shown, none);
}

// A rule no text needed is stale: the list stays as small as the data shown.
void ExpectEveryRuleNeeded(const std::vector<DataRule> &rules) {
  for (const DataRule &rule : rules)
    EXPECT_TRUE(rule.needed) << "no text needed the rule: " << rule.reason;
}

class WindowTexts : public MainWindow {
protected:
  void SetUp() override {
    marking = std::make_unique<MarkingTranslator>();
    MainWindow::SetUp();
  }
  void TearDown() override {
    MainWindow::TearDown();
    marking.reset();
  }

  // What the window shows that is its data, not its own text.
  std::vector<DataRule> WindowData() const {
    const QComboBox *tables = Find<QComboBox>("TableNamesCombo");
    const auto *grid = Find<QTableView>("SongsGrid");
    const auto where = [](const ShownText &text, const char *name) { return text.where == QLatin1String(name); };
    return {
        {"a table's name, as the database has it (a saved query's entry says so in a text of the window)",
         [=](const ShownText &text) {
           return where(text, "TableNamesCombo/entry") && tables->findData(text.text) >= 0;
         }},
        {"a column's name offered to a song field",
         [](const ShownText &text) {
           return kChoosers.contains(text.where.section('/', 0, 0)) && text.where.endsWith("/entry");
         }},
        {"the target folder: a path", [=](const ShownText &text) { return where(text, "ACEdit1/text"); }},
        {"the table's cells", [=](const ShownText &text) { return where(text, "SongsGrid/cell"); }},
        {"the table's column names", [=](const ShownText &text) { return where(text, "SongsGrid/header"); }},
        {"a column's value to filter by (the list's fixed entries are the window's)",
         [=](const ShownText &text) {
           const auto *filter = static_cast<const SongsGridFilter *>(grid->model());
           return where(text, "FilterList/cell") && filter->ColumnValues(kFilteredColumn).contains(text.text);
         }},
    };
  }

  static constexpr int kFilteredColumn = 1; // the titles

  std::unique_ptr<MarkingTranslator> marking;
};

// The window as it starts, with a table and its saved queries, and filtered
// by the header's list.
TEST_F(WindowTexts, EveryTextTheWindowShowsOfItsOwnIsTranslated) {
  EXPECT_EQ(form->windowTitle(), "⟦Hymnora Tabulift 1.0⟧"); // translated where the window is built
  std::vector<DataRule> data = WindowData();
  ShowActive();
  ExpectTranslated(ShownTexts(*form), data); // the empty grid's hint among them

  form->OpenDatabase(fs::path(TABULIFT_FIXTURES) / "lieder-abfragen.mdb");
  auto *tables = Find<QComboBox>("TableNamesCombo");
  tables->setCurrentIndex(tables->findData("Lieder"));
  ASSERT_GT(Find<QTableView>("SongsGrid")->model()->rowCount(), 0);
  ExpectTranslated(ShownTexts(*form), data);

  QWidget *filterList = OpenFilterList(kFilteredColumn);
  ASSERT_NE(filterList, nullptr);
  ExpectTranslated(ShownTexts(*filterList), data);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // "(Leere)"
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(StatusLine().contains("angezeigt")) << StatusLine().toStdString();
  ExpectTranslated(ShownTexts(*form), data);

  EXPECT_EQ(ShownErrors(), QStringList{});
  ExpectEveryRuleNeeded(data);
}

// The progress dialog, stopped, and the result; the refusals, the question
// before a filtered run and the messages after one.
TEST_F(WindowTexts, TheRunsTextsAreTranslated) {
  TempDir target;
  chosenDatabase = kLieder;
  OpenDatabase();
  QTest::mouseClick(GoBtn(), Qt::LeftButton); // no table yet
  Find<QComboBox>("TableNamesCombo")->setCurrentIndex(Find<QComboBox>("TableNamesCombo")->findData("Lieder"));
  Edit()->setText("Lieder");
  QTest::mouseClick(GoBtn(), Qt::LeftButton); // no full path
  Edit()->setText(Native(target.path() / "Lieder"));
  const int songText = Chooser("SongMemoCombo")->currentIndex();
  Chooser("SongMemoCombo")->setCurrentIndex(-1);
  QTest::mouseClick(GoBtn(), Qt::LeftButton); // no song text
  Chooser("SongMemoCombo")->setCurrentIndex(songText);
  ASSERT_EQ(ShownErrors().size(), 3);

  ShowActive();
  std::vector<DataRule> none;
  DuringTheRun inTheRun([&](QDialog *progress) {
    ExpectTranslated(ShownTexts(*progress), none);
    dialogs->stopAnswer = true;
    QTest::mouseClick(progress->findChild<QPushButton *>("StopButton"), Qt::LeftButton);
    ExpectTranslated(ShownTexts(*progress), none); // stopping
  });
  QTest::mouseClick(GoBtn(), Qt::LeftButton);
  ASSERT_TRUE(inTheRun.Done());

  OpenFilterList(kFilteredColumn);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // "(Leere)"
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  dialogs->filterAnswer = true;
  dialogs->openFolderAnswer = true;
  dialogs->fileManager = false;
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  ASSERT_EQ(dialogs->results.size(), 2);
  ASSERT_EQ(dialogs->filterQuestions.size(), 1);
  ASSERT_EQ(ShownErrors().size(), 4); // the folder that could not be opened
  ExpectTranslated(ShownErrors() + dialogs->results + dialogs->filterQuestions);
}

// A table that could not be read whole says how many rows it shows: the
// reader's sentence stays as it came, in the window's.
TEST_F(WindowTexts, ATableWithRowsMissingSaysSoInATranslatedText) {
  TempDir dir;
  const fs::path damaged = dir.path() / "overflow.mdb";
  std::ofstream(damaged, std::ios::binary)
      << ReadBytes(fs::path(TABULIFT_FIXTURES) / "overflow.mdb").substr(0, 31 * 4096);
  form->OpenDatabase(damaged);
  Find<QComboBox>("TableNamesCombo")->setCurrentIndex(Find<QComboBox>("TableNamesCombo")->findData("Lieder"));
  ASSERT_EQ(ShownErrors().size(), 1);
  EXPECT_TRUE(ShownErrors().front().startsWith("⟦Tabelle 'Lieder'")) << ShownErrors().front().toStdString();
  ExpectTranslated(ShownErrors());
}

// Each sentence of a run, in each of its forms.
TEST(RunTexts, EachFormIsTranslated) {
  const MarkingTranslator marking;
  const fs::path folder = fs::path(TABULIFT_FIXTURES);
  const TImportResult ones{
      .RowsRead = 3, .FilesWritten = 1, .FilesUnchanged = 1, .RowsWithoutText = 1, .FilesRenamed = 1};
  const TImportResult twos{
      .RowsRead = 6, .FilesWritten = 2, .FilesUnchanged = 2, .RowsWithoutText = 2, .FilesRenamed = 2};
  const TImportResult stopped{.RowsRead = 4, .FilesWritten = 3, .RowsWithoutText = 1, .Stopped = true};
  ExpectTranslated({RunProgressText(1, -1), RunProgressText(2, -1), RunProgressText(1, 1), RunProgressText(2, 3),
                    RunResultText(ones, 3, folder), RunResultText(twos, 6, folder), RunResultText(stopped, 10, folder),
                    RunResultText({.Stopped = true}, -1, folder), RowCountText(1, 1, false), RowCountText(2, 2, false),
                    RowCountText(1, 0, true), RowCountText(12, 1, true), FilteredRunQuestion(12, 1),
                    FolderNotOpenedText(folder), UnknownErrorText()});
}

// Qt's message boxes as the window asks them: its own words marked; their
// titles and Qt's standard buttons are not the window's.
TEST(FormDialogTexts, TheQuestionsAndButtonsAreTranslated) {
  const MarkingTranslator marking;
  std::vector<DataRule> notTheWindows = {
      {"the program's name, the title of its message boxes",
       [](const ShownText &text) { return text.text == QApplication::applicationName(); }},
      {"Qt's standard button, in Qt's translation",
       [](const ShownText &text) {
         auto *button = qobject_cast<QAbstractButton *>(text.source);
         const auto *box = button ? qobject_cast<const QMessageBox *>(button->window()) : nullptr;
         return box && box->standardButton(button) != QMessageBox::NoButton;
       }},
  };
  const std::vector<std::function<void(TQtDialogs &)>> asks = {
      [](TQtDialogs &dialogs) { dialogs.ConfirmStopRun(nullptr); },
      [](TQtDialogs &dialogs) { dialogs.ConfirmFilteredRun(nullptr, FilteredRunQuestion(12, 1)); },
      [](TQtDialogs &dialogs) { dialogs.ShowRunResult(nullptr, RunResultText({}, 0, TABULIFT_FIXTURES)); },
      [](TQtDialogs &dialogs) { dialogs.ShowError(nullptr, UnknownErrorText()); },
  };
  for (const auto &ask : asks) {
    AnswerNextDialog([&](QWidget *box) {
      ExpectTranslated(ShownTexts(*box), notTheWindows);
      qobject_cast<QDialog *>(box)->reject();
    });
    TQtDialogs dialogs;
    ask(dialogs);
  }
  ExpectEveryRuleNeeded(notTheWindows);
}

// The kinds of file the database dialog offers (Qt's own dialog: Windows
// shows its system's).
TEST(FormDialogTexts, TheDatabaseDialogsFileKindsAreTranslated) {
  const MarkingTranslator marking;
  QStringList kinds;
  AnswerNextDialog([&](QWidget *dialog) {
    kinds = qobject_cast<QFileDialog *>(dialog)->nameFilters();
    qobject_cast<QFileDialog *>(dialog)->reject();
  });
  TQtDialogs dialogs;
  EXPECT_EQ(dialogs.OpenDatabase(nullptr), std::nullopt);
  ASSERT_EQ(kinds.size(), 3);
  ExpectTranslated(kinds);
}

} // namespace
