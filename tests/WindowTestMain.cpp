// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the window tests: the program's own application object, and
// the list of messages the window and the application have shown.

#include <gtest/gtest.h>

#include "gui/window/ErrorReport.h"
#include "gui/window/TApplication.h"
#include "tests/WindowTestMain.h"

QStringList &ShownErrors() {
  static QStringList errors;
  return errors;
}

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  SetErrorDisplay([](const QString &message) { ShownErrors() << message; });
  return RUN_ALL_TESTS();
}
