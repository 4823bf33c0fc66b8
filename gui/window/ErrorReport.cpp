// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/ErrorReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace {

void ShowInAMessageBox(const QString &message) {
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

std::function<void(const QString &)> &ErrorDisplay() {
  // Function-local statics are made on first use, so they are ready whenever ReportError is first
  // called.
  static std::function<void(const QString &)> display = ShowInAMessageBox;
  return display;
}

QStringList &Waiting() {
  static QStringList waiting;
  return waiting;
}

} // namespace

void ReportError(const QString &message) {
  // A message already waiting is dropped; once shown it can be reported again.
  if (Waiting().contains(message))
    return;
  Waiting() << message;
  // The zero-delay timer shows the message after the current event is handled; it leaves the
  // waiting list only after the display returns, so repeats during a modal box are dropped too.
  QTimer::singleShot(0, qApp, [message] {
    ErrorDisplay()(message);
    Waiting().removeOne(message);
  });
}

QString UnknownErrorText() { return QCoreApplication::translate("ErrorReport", "Unbekannter Fehler"); }

void SetErrorDisplay(std::function<void(const QString &)> display) {
  // An empty function would fail when called, so it puts the message box back instead.
  if (display)
    ErrorDisplay() = std::move(display);
  else
    ErrorDisplay() = ShowInAMessageBox;
}
