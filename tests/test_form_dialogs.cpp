// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's dialogs and message boxes as the window shows them, answered by a
// user's keys and clicks.

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "gui/window/FormDialogs.h"
#include "gui/window/PathText.h"
#include "tests/NextDialog.h"
#include "tests/QtPrinters.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;

namespace {

QPushButton *ButtonOf(QWidget *box, const QString &text) {
  for (QPushButton *button : box->findChildren<QPushButton *>())
    if (button->text().remove('&') == text)
      return button;
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

QStringList ButtonsOf(QWidget *box) {
  QStringList texts;
  for (const QPushButton *button : box->findChildren<QPushButton *>())
    texts << button->text().remove('&');
  texts.sort();
  return texts;
}

// Receives what QDesktopServices would hand the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT

public:
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QList<QUrl> opened;

public slots:
  void Open(const QUrl &url) { opened << url; }
};

// Both kinds of database at once come first, and the dialog shows its
// columns whole.
TEST(FormDialogs, TheDatabaseDialogOffersBothKindsFirstAndShowsItsColumnsWhole) {
  TempDir home;
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(PathText(home.path())));
  fs::create_directory(home.path() / "Documents");
  const std::string name = "Liederdatenbank der Gemeinde 2024.accdb";
  std::ofstream(home.path() / "Documents" / name) << "not read here";

  AnswerNextDialog([&](QWidget *widget) {
    auto *dialog = qobject_cast<QFileDialog *>(widget);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameFilters(), (QStringList{"Access-Datenbanken (*.mdb *.accdb)", "Access Datenbank (*.mdb)",
                                                  "Access 2007 Datenbank (*.accdb)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "Access-Datenbanken (*.mdb *.accdb)");
    auto *files = dialog->findChild<QTreeView *>();
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 1; }));
    QCoreApplication::processEvents();
    QStyleOptionViewItem option;
    option.initFrom(files);
    for (int column = 0; column < files->header()->count(); ++column) {
      const QModelIndex cell = files->model()->index(0, column, files->rootIndex());
      EXPECT_GE(files->header()->sectionSize(column), files->itemDelegateForIndex(cell)->sizeHint(option, cell).width())
          << column;
    }
    QTest::keyClicks(dialog->findChild<QLineEdit *>("fileNameEdit"), QString::fromStdString(name));
    QTest::keyClick(dialog->findChild<QLineEdit *>("fileNameEdit"), Qt::Key_Return);
  });
  TQtDialogs dialogs;
  EXPECT_EQ(dialogs.OpenDatabase(nullptr), home.path() / "Documents" / name);
  qputenv("HOME", savedHome);
}

struct ResultCase {
  const char *name;
  QString button;
  bool openFolder;
};

class RunResult : public testing::TestWithParam<ResultCase> {};

TEST_P(RunResult, OffersToOpenTheFolder) {
  bool shown = false;
  AnswerNextDialog([&](QWidget *box) {
    shown = true;
    EXPECT_EQ(qobject_cast<QMessageBox *>(box)->text(), "10 Lieder geschrieben.\n\nOrdner: /tmp/Lieder");
    EXPECT_EQ(ButtonsOf(box), (QStringList{"OK", "Ordner öffnen"}));
    QTest::mouseClick(ButtonOf(box, GetParam().button), Qt::LeftButton);
  });
  TQtDialogs dialogs;
  EXPECT_EQ(dialogs.ShowRunResult(nullptr, "10 Lieder geschrieben.\n\nOrdner: /tmp/Lieder"), GetParam().openFolder);
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunResult, testing::Values(ResultCase{"OpenFolder", "Ordner öffnen", true},
                                                           ResultCase{"Ok", "OK", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormDialogs, OpenFolderHandsTheFolderToTheDesktop) {
  UrlCatcher desktop;
  TQtDialogs dialogs;
  EXPECT_TRUE(dialogs.OpenFolder("/tmp/Łódź Lieder"));
  EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile("/tmp/Łódź Lieder")});
}

struct QuestionCase {
  const char *name;
  std::function<bool(TQtDialogs &)> ask;
  QString text;
  QString yes;
  QString no;
};

const QuestionCase kQuestions[] = {
    {"StopRun", [](TQtDialogs &dialogs) { return dialogs.ConfirmStopRun(nullptr); },
     "Umwandlung abbrechen? Die bisher geschriebenen Dateien bleiben erhalten.", "Umwandlung abbrechen",
     "Weiter umwandeln"},
    {"FilteredRun",
     [](TQtDialogs &dialogs) {
       return dialogs.ConfirmFilteredRun(nullptr, "Der Filter zeigt 2 von 10 Zeilen; umgewandelt werden alle 10.");
     },
     "Der Filter zeigt 2 von 10 Zeilen; umgewandelt werden alle 10.", "Alle umwandeln", "Nicht umwandeln"}};

struct AnswerCase {
  const char *name;
  std::function<void(QWidget *box, const QuestionCase &)> answer;
  bool agreed;
};

const AnswerCase kAnswers[] = {
    {"Yes", [](QWidget *box, const QuestionCase &q) { QTest::mouseClick(ButtonOf(box, q.yes), Qt::LeftButton); }, true},
    {"No", [](QWidget *box, const QuestionCase &q) { QTest::mouseClick(ButtonOf(box, q.no), Qt::LeftButton); }, false},
    // A stray key changes nothing.
    {"Escape", [](QWidget *box, const QuestionCase &) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    {"Enter", [](QWidget *box, const QuestionCase &) { QTest::keyClick(box, Qt::Key_Return); }, false}};

void PrintTo(const QuestionCase &c, std::ostream *out) { *out << c.name; }
void PrintTo(const AnswerCase &c, std::ostream *out) { *out << c.name; }

class Questions : public testing::TestWithParam<std::tuple<QuestionCase, AnswerCase>> {};

TEST_P(Questions, AgreeOnlyToTheirYes) {
  const auto &[question, answer] = GetParam();
  bool shown = false;
  AnswerNextDialog([&](QWidget *box) {
    shown = true;
    EXPECT_EQ(qobject_cast<QMessageBox *>(box)->text(), question.text);
    EXPECT_EQ(ButtonsOf(box), (QStringList{question.yes, question.no}));
    answer.answer(box, question);
  });
  TQtDialogs dialogs;
  EXPECT_EQ(question.ask(dialogs), answer.agreed);
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, Questions, testing::Combine(testing::ValuesIn(kQuestions), testing::ValuesIn(kAnswers)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// An error's text can be selected, to copy a path out of it.
TEST(FormDialogs, AnErrorsTextCanBeCopied) {
  bool shown = false;
  AnswerNextDialog([&](QWidget *box) {
    shown = true;
    auto *message = qobject_cast<QMessageBox *>(box);
    EXPECT_EQ(message->icon(), QMessageBox::Critical);
    EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::keyClick(box, Qt::Key_Return);
  });
  TQtDialogs dialogs;
  dialogs.ShowError(nullptr, "Der Ordner „/tmp/Lieder“ kann nicht geöffnet werden.");
  EXPECT_TRUE(shown);
}

} // namespace

#include "test_form_dialogs.moc"
