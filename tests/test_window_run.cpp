// SPDX-License-Identifier: GPL-3.0-or-later
// The window during a run whose reader waits for a stalled disk: it repaints,
// nothing else in it reacts, and a stop takes effect at once.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/MainWindowTest.h"

namespace {

using namespace window_test;

// A database file that stalls its readers as a hung disk does: the file is a
// FIFO, whose opening waits, using no processor time, until a writer comes.
class StalledDisk {
public:
  explicit StalledDisk(fs::path file) : FFile(std::move(file)) {
    fs::remove(FFile);
    EXPECT_EQ(mkfifo(FFile.c_str(), 0600), 0);
  }
  ~StalledDisk() {
    if (!FReleased) // a reader may still be on its way; none at all is fine too
      static_cast<void>(QTest::qWaitFor([this] { return ReleaseWaitingReader(); }, 10000));
  }

  // Lets a reader that waits go on, to read an empty file and fail; false
  // when none waits.
  bool ReleaseWaitingReader() {
    const int writer = open(FFile.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer < 0)
      return false;
    close(writer);
    FReleased = true;
    return true;
  }

private:
  fs::path FFile;
  bool FReleased = false;
};

class StalledRun : public MainWindow {
protected:
  // The Lieder table shown from a copy of its file, which then stalls the
  // run's reader.
  void ReadyToStall() {
    fs::copy_file(kLieder, disk.path() / "lieder.mdb");
    chosenDatabase = disk.path() / "lieder.mdb";
    OpenDatabase();
    Find<QComboBox>("TableNamesCombo")->setCurrentText("Lieder");
    Edit()->setText(Native(target.path() / "Lieder"));
    stalled.emplace(disk.path() / "lieder.mdb");
  }

  QString Stopped() const {
    return "Abgebrochen nach 0 von 12 Liedern: 0 Lieder geschrieben.\nDie geschriebenen Dateien bleiben erhalten."
           "\n\nOrdner: " +
           Native(target.path() / "Lieder");
  }

  static void ClickStop(QDialog *progress) {
    QTest::mouseClick(progress->findChild<QPushButton *>("StopButton"), Qt::LeftButton);
  }

  TempDir disk;
  TempDir target;
  std::optional<StalledDisk> stalled;
};

// While a run lasts its dialog is in front of the window, modal, with the
// counts; the window takes no clicks, keys or shortcuts, and shares its font.
TEST_F(StalledRun, NothingElseInTheWindowReactsMeanwhile) {
  ReadyToStall();
  ShowActive();
  auto *tables = Find<QComboBox>("TableNamesCombo");
  DuringTheRun inTheRun([&](QDialog *progress) {
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(progress->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(progress->findChild<QLabel *>("RunCount")->text(), "0 von 12 Liedern");
    EXPECT_EQ(progress->font(), form->font());
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);
    QTest::mouseClick(GoBtn(), Qt::LeftButton);
    QTest::keyClick(GoBtn(), Qt::Key_Space);
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(tables, Qt::Key_Down);
    QTest::keyClick(Edit(), Qt::Key_Return);
    ClickStop(progress);
  });
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  ASSERT_TRUE(inTheRun.Done());
  EXPECT_TRUE(ShownErrors().isEmpty()) << ShownErrors().join("\n").toStdString();
  EXPECT_EQ(dialogs->results, QStringList{Stopped()});
  EXPECT_EQ(dialogsShown, 1); // the file dialog only before the run
  EXPECT_EQ(tables->currentText(), "Lieder");
  EXPECT_TRUE(GoBtn()->isEnabled());
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(form->findChild<QDialog *>("RunProgress"), nullptr);
}

struct StopCase {
  const char *name;
  std::function<void(QDialog *)> stop;
  bool agreed;   // the answer to the question, where one is asked
  int questions; // how often the user was asked
};

void PrintTo(const StopCase &c, std::ostream *out) { *out << c.name; }

class StoppingAStalledRun : public StalledRun, public testing::WithParamInterface<StopCase> {};

// "Abbrechen" stops at once; Esc and the dialog's close button ask first, and
// a "no" lets the run go on. The window stops waiting while the reader still
// waits for its disk.
TEST_P(StoppingAStalledRun, EndsAtOnceOrGoesOnAsTheUserSays) {
  ReadyToStall();
  form->show();
  dialogs->stopAnswer = GetParam().agreed;
  DuringTheRun inTheRun([&](QDialog *progress) {
    GetParam().stop(progress);
    EXPECT_TRUE(progress->isVisible());
    if (!GetParam().agreed) { // no stop was asked for
      auto *button = progress->findChild<QPushButton *>("StopButton");
      EXPECT_TRUE(button->isEnabled());
      EXPECT_EQ(button->text(), "Abbrechen");
      ClickStop(progress);
    }
  });
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  ASSERT_TRUE(inTheRun.Done());
  EXPECT_EQ(dialogs->stopQuestions, GetParam().questions);
  EXPECT_EQ(dialogs->results, QStringList{Stopped()});
  EXPECT_TRUE(stalled->ReleaseWaitingReader());
  EXPECT_EQ(SongCount(target.path() / "Lieder"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppingAStalledRun, testing::Values(
  StopCase{"Abbrechen",
           [](QDialog *progress) {
             auto *button = progress->findChild<QPushButton *>("StopButton");
             EXPECT_EQ(button->text(), "Abbrechen");
             QTest::mouseClick(button, Qt::LeftButton);
           },
           true, 0},
  StopCase{"EscapeAgreed", [](QDialog *progress) { QTest::keyClick(progress, Qt::Key_Escape); }, true, 1},
  StopCase{"EscapeRefused", [](QDialog *progress) { QTest::keyClick(progress, Qt::Key_Escape); }, false, 1},
  StopCase{"CloseButtonAgreed", [](QDialog *progress) { progress->close(); }, true, 1},
  StopCase{"CloseButtonRefused", [](QDialog *progress) { progress->close(); }, false, 1}),
  [](const auto &info) { return std::string(info.param.name); });

// Closing the window asks as Esc does; agreed, the run stops and the window
// closes without a result.
TEST_F(StalledRun, ClosingTheWindowAsksFirst) {
  for (const bool agreed : {false, true}) {
    SCOPED_TRACE(agreed ? "agreed" : "refused");
    ReadyToStall();
    form->show();
    dialogs->stopAnswer = agreed;
    dialogs->results.clear();
    dialogs->stopQuestions = 0;
    DuringTheRun inTheRun([&](QDialog *progress) {
      form->close();
      if (!agreed)
        ClickStop(progress);
    });
    QTest::mouseClick(GoBtn(), Qt::LeftButton);

    ASSERT_TRUE(inTheRun.Done());
    EXPECT_EQ(dialogs->stopQuestions, 1);
    EXPECT_EQ(form->isVisible(), !agreed);
    EXPECT_EQ(dialogs->results, agreed ? QStringList{} : QStringList{Stopped()});
    stalled.reset();
    fs::remove(disk.path() / "lieder.mdb");
  }
}

// Minimised, the progress dialog takes the window along instead of hiding the
// program; the result appears with the window, not alone.
TEST_F(StalledRun, MinimisingTheProgressTakesTheWindowAlong) {
  ReadyToStall();
  ShowActive();
  DuringTheRun inTheRun([&](QDialog *progress) {
    progress->showMinimized();
    EXPECT_TRUE(form->isMinimized());
    EXPECT_FALSE(progress->isMinimized());
    ClickStop(progress);
  });
  QTest::mouseClick(GoBtn(), Qt::LeftButton);

  ASSERT_TRUE(inTheRun.Done());
  EXPECT_EQ(dialogs->results, QStringList{Stopped()});
  EXPECT_FALSE(dialogs->minimizedAtResult);
}

} // namespace
