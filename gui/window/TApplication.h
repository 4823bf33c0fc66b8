// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: the program's name, the fonts the window is laid
// out for, Qt's own dialogs in the desktop's language and the window's texts
// too where a translation is there for it, and the last edge for an error
// that an event handler did not catch.

#include <QApplication>
#include <QTranslator>

class TApplication : public QApplication {
public:
  TApplication(int &argc, char **argv);

  // An exception that leaves an event's handler ends there and is reported
  // (ErrorReport.h): it must not cross Qt's event loop.
  bool notify(QObject *receiver, QEvent *event) override;

private:
  // Installs `name`_<language>.qm for the desktop's language from the folder;
  // without one the texts stay in their source language.
  void InstallTranslation(QTranslator &translator, const QString &name, const QString &folder);

  QTranslator FQtTranslator;
  QTranslator FWindowTranslator; // the window's German source texts in another language
};
