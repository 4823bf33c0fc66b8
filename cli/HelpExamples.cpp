// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux side of HelpExamples.h.
#include "cli/HelpExamples.h"

const char *HelpExamples() {
  return "Beispiele:\n"
         "  tabulift-cli tables examples/lieder.mdb\n"
         "  tabulift-cli columns examples/lieder.mdb Lieder\n"
         "  tabulift-cli rows examples/lieder.mdb Lieder --limit 5\n"
         "  tabulift-cli convert examples/lieder.mdb Lieder /tmp/songs\n"
         "  tabulift-cli convert lieder.mdb Lieder ~/Songs --map key=Tonart --map quickfind=\n\n"
         "Exit-Status: 0 erfolgreich, 1 Fehler (Meldung auf stderr; schon geschriebene\n"
         "Dateien bleiben), 2 falscher Aufruf, 129/130/143 abgebrochen durch SIGHUP/SIGINT/SIGTERM\n"
         "(die Zusammenfassung endet dann mit \"abgebrochen\").";
}
