// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of HelpExamples.h: paths as Windows writes them, in
// quotes where a name has blanks; each line works in cmd and in PowerShell
// alike when typed in the program's folder (PowerShell wants the ".\").
#include "cli/HelpExamples.h"

const char *HelpExamples() {
  return "Beispiele (im Ordner von Tabulift; in PowerShell mit .\\ davor: .\\tabulift-cli):\n"
         "  tabulift-cli tables lieder.mdb\n"
         "  tabulift-cli columns lieder.mdb Lieder\n"
         "  tabulift-cli rows lieder.mdb Lieder --limit 5\n"
         "  tabulift-cli convert lieder.mdb Lieder C:\\Lieder\n"
         "  tabulift-cli convert \"C:\\Users\\Anna\\Documents\\Gemeinde.mdb\" Lieder \"D:\\Hymnora Lieder\" --map key=Tonart\n\n"
         "Rückgabewert: 0 erfolgreich, 1 Fehler (Meldung im Fenster der Eingabeaufforderung;\n"
         "schon geschriebene Dateien bleiben), 2 falscher Aufruf, 130/149/143 abgebrochen durch\n"
         "Strg+C, Strg+Pause oder Beenden (die Zusammenfassung endet dann mit \"abgebrochen\").";
}
