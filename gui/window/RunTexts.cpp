// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/RunTexts.h"

#include <QLocale>

#include "gui/window/PathText.h"

namespace {

QString Number(int count) { return QLocale(QLocale::German).toString(count); }

// "1 Lied" / "2 Lieder": the count and the word in its number.
QString Counted(int count, const char *one, const char *many) {
  return Number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

} // namespace

QString RunProgressText(int row, int rowCount) {
  if (rowCount < 0)
    return Counted(row, "Lied", "Lieder");
  return QStringLiteral("%1 von %2").arg(Number(row), Counted(rowCount, "Lied", "Liedern"));
}

QString RunResultText(const TImportResult &result, int rowCount, const std::filesystem::path &folder) {
  QStringList parts{Counted(result.FilesWritten, "Lied", "Lieder") + QStringLiteral(" geschrieben")};
  if (result.FilesUnchanged > 0) // already in the folder as they are: left alone
    parts << Counted(result.FilesUnchanged, "Lied", "Lieder") + QStringLiteral(" unverändert");
  if (result.RowsWithoutText > 0)
    parts << Counted(result.RowsWithoutText, "Zeile", "Zeilen") + QStringLiteral(" ohne Liedtext übersprungen");
  if (result.FilesRenamed > 0)
    parts << Counted(result.FilesRenamed, "Datei", "Dateien") + QStringLiteral(" umbenannt (gleicher Titel)");
  QString text = parts.join(QStringLiteral(", ")) + QLatin1Char('.');
  if (result.Stopped)
    text = QStringLiteral("Abgebrochen nach %1: ").arg(RunProgressText(result.RowsRead, rowCount)) + text +
           QStringLiteral("\nDie geschriebenen Dateien bleiben erhalten.");
  return text + QStringLiteral("\n\nOrdner: ") + PathText(folder);
}

QString RowCountText(int rowCount, int shown, bool filtered) {
  const QString rows = Counted(rowCount, "Zeile", "Zeilen");
  return filtered ? rows + QStringLiteral(", %1 angezeigt").arg(Number(shown)) : rows;
}

QString FilteredRunQuestion(int rowCount, int shown) {
  return QStringLiteral("Der Filter zeigt %1 von %2 Zeilen; umgewandelt werden alle %2.")
      .arg(Number(shown), Number(rowCount));
}

QString FolderNotOpenedText(const std::filesystem::path &folder) {
  return QStringLiteral("Der Ordner kann nicht geöffnet werden: Auf diesem System ist kein Dateimanager eingerichtet, "
                        "der Ordner anzeigt.\nDie Lieder liegen in:\n%1")
      .arg(QString::fromStdString(folder.string()));
}
