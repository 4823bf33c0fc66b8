// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/TApplication.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>

#include "gui/window/ErrorReport.h"
#include "gui/window/TranslationsFolder.h"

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
  // One font for the window and every dialog it opens.
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  // Qt's own dialogs speak the desktop's language; the window speaks German
  // unless a translation of its texts is there for it.
  InstallTranslation(FQtTranslator, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  InstallTranslation(FWindowTranslator, QStringLiteral("tabulift"), TranslationsFolder());
}

void TApplication::InstallTranslation(QTranslator &translator, const QString &name, const QString &folder) {
  if (translator.load(QLocale::system(), name, QStringLiteral("_"), folder))
    installTranslator(&translator);
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(UnknownErrorText());
  }
  return false;
}
