// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A modal dialog blocks the test that opens it: the answer is given from the
// event loop the dialog runs.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Answers the next modal dialog once it is up.
inline void AnswerNextDialog(std::function<void(QWidget *dialog)> answer) {
  QTimer::singleShot(0, qApp, [answer] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    answer(dialog);
  });
}
