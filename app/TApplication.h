// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: the program's name, the fonts the window is laid
// out for, and Qt's own dialogs in the desktop's language.

#include <QApplication>
#include <QTranslator>

class TApplication : public QApplication {
public:
  TApplication(int &argc, char **argv);

private:
  QTranslator FQtTranslator;
};
