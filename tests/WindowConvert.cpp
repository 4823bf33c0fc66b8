// SPDX-License-Identifier: GPL-3.0-or-later
// The window end to end, driven as a user drives it, for the comparison of
// the Windows build with the Linux build (compare_window_windows.sh): starts
// as tabulift does with a database as its argument, picks the table, types
// the target folder, presses the start button and waits for the result.
// Prints the result message; an error message ends it with status 1.
//   window_convert DATABASE TABLE TARGET
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "gui/window/MainUnit.h"
#include "gui/window/PathText.h"
#include "gui/window/TApplication.h"
#include "gui/com/ComRuntime.h"
#include "gui/shell/ShellAutoComplete.h"

namespace {

// The answers a user would give; every message is printed.
struct ScriptedDialogs final : TFormDialogs {
  bool ended = false;
  bool failed = false;

  std::optional<std::filesystem::path> OpenDatabase(QWidget *) override { return std::nullopt; }
  std::optional<std::filesystem::path> BrowseForFolder(const std::filesystem::path &, QWidget *) override {
    return std::nullopt;
  }
  void ShowError(QWidget *, const QString &message) override {
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    ended = failed = true;
  }
  bool ShowRunResult(QWidget *, const QString &message) override {
    std::printf("%s\n", message.toUtf8().constData());
    ended = true;
    return false;
  }
  bool OpenFolder(const std::filesystem::path &) override { return false; }
  bool ConfirmStopRun(QWidget *) override { return false; }
  bool ConfirmFilteredRun(QWidget *, const QString &) override { return true; }
};

} // namespace

int main(int argc, char **argv) {
  TApplication application(argc, argv);
  const QStringList arguments = TApplication::arguments();
  if (arguments.size() != 4) {
    std::fprintf(stderr, "Aufruf: window_convert DATENBANK TABELLE ZIELORDNER\n");
    return 2;
  }
  winapi::CoInitialize(nullptr);
  winapi::RegisterShellAutoComplete();
  auto owned = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs &dialogs = *owned;
  int status = 0;
  {
    TForm1 form(std::move(owned));
    form.show();
    form.OpenDatabase(PathOfText(arguments.at(1)));
    if (!dialogs.failed) {
      form.findChild<QComboBox *>(QStringLiteral("TableNamesCombo"))->setCurrentText(arguments.at(2));
      form.findChild<QLineEdit *>(QStringLiteral("ACEdit1"))->setText(arguments.at(3));
      QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("GoBtn")), Qt::LeftButton);
      if (!QTest::qWaitFor([&] { return dialogs.ended; }, 600'000)) {
        std::fprintf(stderr, "Der Lauf endet nicht.\n");
        status = 1;
      }
    }
    status = dialogs.failed ? 1 : status;
  }
  winapi::CoUninitialize();
  return status;
}
