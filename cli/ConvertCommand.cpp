// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertCommand.h"

#include <cstdio>
#include <unistd.h>

#include "cli/ArgumentChecks.h"
#include "cli/ColumnMapping.h"
#include "cli/EncodingOption.h"
#include "cli/ProgressBar.h"
#include "cli/StopSignals.h"
#include "import/ColumnPresets.h"
#include "util/Utf8Path.h"

namespace {

void PrintSummary(const TImportResult &result) {
  std::printf("Zeilen: %d, geschrieben: %d, unverändert: %d, ohne Liedtext: %d, umbenannt: %d%s\n", result.RowsRead,
              result.FilesWritten, result.FilesUnchanged, result.RowsWithoutText, result.FilesRenamed,
              result.Stopped ? ", abgebrochen" : "");
}

} // namespace

TConvertCommand::TConvertCommand(CLI::App &app)
    : TCommand(app, "convert",
               "Schreibt je Zeile der Tabelle eine Liederdatei nach TARGETDIR. Die Liedfelder werden wie im\n"
               "Fenster aus den Spaltennamen vorbelegt, der Liedtext aus der ersten Memo-Spalte; --map ändert das.\n"
               "Eine Datei, die schon genau dieses Lied enthält, bleibt unberührt.\n"
               "Zum Schluss eine Zeile auf stdout: Zeilen: R, geschrieben: W, unverändert: U, ohne Liedtext: S,\n"
               "umbenannt: N") {
  CLI::App &convert = Subcommand();
  FArguments.AddTo(convert);
  // An empty TARGETDIR would convert nothing and still succeed.
  convert.add_option("TARGETDIR", FTargetDirectory, "Das Zielverzeichnis; wird angelegt")
      ->required()
      ->check(NonEmpty());
  convert
      .add_option("--map", FMappings,
                  "Füllt das Liedfeld FIELD aus der Spalte COLUMN; ein leeres COLUMN lässt es leer.\n"
                  "Mehrfach möglich, gilt nach der Vorbelegung. FIELD: " +
                      SongFieldNameList())
      ->type_name("FIELD=COLUMN")
      ->allow_extra_args(false)
      ->check(Accepting([](const std::string &argument) { return ParseColumnMapping(argument).has_value(); },
                        "ist kein FIELD=COLUMN; FIELD ist eines von: " + SongFieldNameList()));
  convert.add_flag("--no-presets", FNoPresets, "Keine Vorbelegung: nur die Felder aus --map werden gefüllt");
  convert
      .add_option("--encoding", FEncoding,
                  "Kodierung der Liederdateien: auto (Vorgabe) schreibt ein Lied in Windows-1252, wenn diese\n"
                  "Kodierung alle seine Zeichen kennt, sonst in UTF-8 mit Byte-Order-Mark; windows-1252 schreibt\n"
                  "jedes Lied so (ein Zeichen, das Windows-1252 fehlt, wird zu \"?\"); utf-8 jedes in UTF-8")
      ->type_name("KODIERUNG")
      ->check(Accepting([](const std::string &argument) { return ParseSongEncoding(argument).has_value(); },
                        "ist keine der Kodierungen " + SongEncodingNameList()));
}

TColumnChoices TConvertCommand::Columns(const TADOTable &table) const {
  TColumnChoices columns = FNoPresets ? TColumnChoices{} : ChosenColumns(PresetColumnChoosers(table.Fields()));
  for (const std::string &argument : FMappings) {
    const TColumnMapping mapping = *ParseColumnMapping(argument); // checked while parsing
    columns[mapping.Field] = mapping.Column;
  }
  return columns;
}

TImportResult TConvertCommand::ConvertTable(const TImportStop &stop) const {
  TOpenedTable opened(FArguments);
  const TColumnChoices columns = Columns(opened.Table());
  TProgressBar bar(stderr);
  const bool showProgress = isatty(STDERR_FILENO);
  try {
    const TImportResult result = RunImport(
        Utf8Path(FTargetDirectory), columns, opened.Table(),
        [&](const TImportResult &done, int rowCount) {
          if (showProgress)
            bar.Show(done.RowsRead, rowCount);
        },
        stop, *ParseSongEncoding(FEncoding)); // checked while parsing
    bar.Finish();
    return result;
  } catch (...) {
    bar.Finish();
    throw;
  }
}

int TConvertCommand::Run() {
  const TStopSignals stopSignals;
  TImportResult result;
  // A Ctrl-C reaches the reader process too: an error after a signal is the
  // signal's doing.
  try {
    result = ConvertTable([&] { return stopSignals.Received() != 0; });
  } catch (const EImportError &error) {
    if (stopSignals.Received() == 0)
      throw;
    result = error.Done();
    result.Stopped = true;
  } catch (const std::exception &) {
    if (stopSignals.Received() == 0)
      throw;
    result.Stopped = true; // before the first row
  }
  PrintSummary(result);
  if (!result.Stopped)
    return 0;
  std::fflush(stdout);
  std::fprintf(stderr, "tabulift-cli: Abgebrochen durch das Signal SIG%s.\n", SignalName(stopSignals.Received()));
  return SignalExitStatus(stopSignals.Received());
}
