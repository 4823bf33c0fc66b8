// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TApplication.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// The window is laid out for the Windows fonts "MS Sans Serif" and "Tahoma":
// their labels fit only in a font of the same widths, which Liberation Sans
// (Arial's metrics) comes closest to. Songs in Chinese, Japanese or Korean
// take their characters from the fonts Windows has for them (absent on Linux,
// where the desktop's fallback serves).
void SubstituteWindowsFonts() {
  const QStringList substitutes{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Yu Gothic UI"),
                                QStringLiteral("Malgun Gothic")};
  for (const char *windowsFont : {"MS Sans Serif", "Tahoma", "Arial"})
    QFont::insertSubstitutions(QLatin1String(windowsFont), substitutes);
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Windows titled the program after its file, first letter capital.
  setApplicationName(QStringLiteral("Tabulift"));
  SubstituteWindowsFonts();
  // Qt's own dialogs speak the desktop's language, as the window speaks German.
  if (FQtTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(&FQtTranslator);
}
