// SPDX-License-Identifier: GPL-3.0-or-later
// tabulift-cli: lists the tables and the columns of an Access database and
// converts a table into song files, with the column presets of the window.

#include <CLI/CLI.hpp>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "cli/ColumnMapping.h"
#include "cli/CopyText.h"
#include "cli/EncodingOption.h"
#include "cli/GermanTexts.h"
#include "cli/HelpExamples.h"
#include "cli/ProgressBar.h"
#include "cli/StopSignals.h"
#include "import/ColumnPresets.h"
#include "import/ImportRun.h"
#include "platform/ado/ADOConnection.h"
#include "util/ProgramArguments.h"
#include "util/Utf8Path.h"

namespace {

constexpr int kUsageError = 2;

struct TArguments {
  std::string Database;
  std::string Table;
  std::string TargetDirectory;
  std::vector<std::string> Mappings;
  bool NoPresets = false;
  std::string Encoding = "auto";
  int Limit = -1; // rows: all of them
};

void PrintLine(std::string_view utf8) { std::printf("%.*s\n", static_cast<int>(utf8.size()), utf8.data()); }

void Connect(TADOConnection &connection, const std::string &database) {
  connection.SetDatabaseFile(Utf8Path(database));
}

// Forward-only: the rows stream past, so memory does not grow with the table.
void OpenTable(TADOTable &table, TADOConnection &connection, const std::string &tableName) {
  table.SetConnection(&connection);
  table.SetTableName(tableName);
  table.SetCursorType(TCursorType::ctOpenForwardOnly);
  table.Open();
}

void ListTables(const TArguments &arguments) {
  TADOConnection connection;
  Connect(connection, arguments.Database);
  std::vector<Utf8String> names;
  connection.GetTableNames(names);
  for (const Utf8String &name : names)
    PrintLine(name);
}

void ListColumns(const TArguments &arguments) {
  TADOConnection connection;
  Connect(connection, arguments.Database);
  TADOTable table;
  OpenTable(table, connection, arguments.Table);
  const TColumnChoosers choosers = PresetColumnChoosers(table.Fields());
  for (const TField &field : table.Fields()) {
    std::string fields;
    for (int songField = 0; songField < kSongFieldCount; ++songField)
      if (choosers[songField].ItemIndex == field.Index() + 1)
        fields.append(fields.empty() ? "" : ", ").append(SongFieldInfo(static_cast<TSongField>(songField)).CliName);
    std::string line = field.FieldName() + "\t" + std::string(FieldTypeName(field.DataType()));
    PrintLine(fields.empty() ? line : line + "\t" + fields);
  }
}

// What the grid shows, in COPY's text format: the column names, then the rows
// in the order the data set gives them, each value as the import run reads it.
void PrintRows(const TArguments &arguments) {
  TADOConnection connection;
  Connect(connection, arguments.Database);
  TADOTable table;
  OpenTable(table, connection, arguments.Table);
  std::string line;
  for (const TField &field : table.Fields())
    line.append(line.empty() ? "" : "\t").append(CopyText(field.FieldName()));
  PrintLine(line);
  const int columns = static_cast<int>(table.Fields().size());
  for (int row = 0; !table.Eof() && (arguments.Limit < 0 || row < arguments.Limit); table.Next(), ++row) {
    line.clear();
    for (int i = 0; i < columns; ++i) {
      if (i > 0)
        line.push_back('\t');
      line += table.IsNull(i) ? std::string(kCopyNull) : CopyText(table.AsString(i));
    }
    PrintLine(line);
  }
}

void PrintSummary(const TImportResult &result) {
  std::printf("Zeilen: %d, geschrieben: %d, unverändert: %d, ohne Liedtext: %d, umbenannt: %d%s\n", result.RowsRead,
              result.FilesWritten, result.FilesUnchanged, result.RowsWithoutText, result.FilesRenamed,
              result.Stopped ? ", abgebrochen" : "");
}

// Opens the table and converts it, with a progress bar when stderr is a terminal.
TImportResult ConvertTable(const TArguments &arguments, const TImportStop &stop) {
  TADOConnection connection;
  Connect(connection, arguments.Database);
  TADOTable table;
  OpenTable(table, connection, arguments.Table);
  TColumnChoices columns = arguments.NoPresets ? TColumnChoices{} : ChosenColumns(PresetColumnChoosers(table.Fields()));
  for (const std::string &argument : arguments.Mappings) {
    const TColumnMapping mapping = *ParseColumnMapping(argument); // checked while parsing
    columns[mapping.Field] = mapping.Column;
  }

  TProgressBar bar(stderr);
  const bool showProgress = isatty(STDERR_FILENO);
  try {
    const TImportResult result = RunImport(
        Utf8Path(arguments.TargetDirectory), columns, table,
        [&](int row, int rowCount) {
          if (showProgress)
            bar.Show(row, rowCount);
        },
        stop, *ParseSongEncoding(arguments.Encoding)); // checked while parsing
    bar.Finish();
    return result;
  } catch (...) {
    bar.Finish();
    throw;
  }
}

// Returns the exit status: 0, or that of the signal that stopped the run.
int Convert(const TArguments &arguments) {
  const TStopSignals stopSignals;
  TImportResult result;
  // A Ctrl-C reaches the reader process too: an error after a signal is the
  // signal's doing.
  try {
    result = ConvertTable(arguments, [&] { return stopSignals.Received() != 0; });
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

// A check whose message names the refused argument: "'<argument>' <refusal>".
CLI::Validator Accepting(std::function<bool(const std::string &)> accepts, std::string refusal) {
  return CLI::Validator(
      [accepts = std::move(accepts), refusal = std::move(refusal)](std::string &argument) -> std::string {
        return accepts(argument) ? std::string() : "'" + argument + "' " + refusal;
      },
      ""); // each option's type name already says what it takes
}

bool IsRowLimit(const std::string &argument) {
  int limit = -1;
  const auto result = std::from_chars(argument.data(), argument.data() + argument.size(), limit);
  return result.ec == std::errc() && result.ptr == argument.data() + argument.size() && limit >= 0;
}

// An empty TARGETDIR would convert nothing and still succeed.
CLI::Validator NonEmptyValidator() {
  return CLI::Validator([](std::string &argument) { return argument.empty() ? "darf nicht leer sein" : ""; }, "");
}

} // namespace

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, ""); // the system's error texts in the user's language
  UseUtf8Output();
  CLI::App app{"Tabulift wandelt eine Liedtabelle einer Access-Datenbank (.mdb, .accdb) in\n"
               "Hymnora-Liederdateien (.sng): eine Datei je Zeile, benannt nach dem Titel.",
               "tabulift-cli"};
  app.require_subcommand(1);
  app.allow_windows_style_options(false); // on Windows too: "/songs" is a folder, not an option
  app.footer(HelpExamples());
  TArguments arguments;

  CLI::App *tables = app.add_subcommand("tables", "Listet die Tabellen, dann die Abfragen (Sichten), je nach Namen sortiert.");
  tables->add_option("DB", arguments.Database, "Die Access-Datenbank")->required();

  CLI::App *columns = app.add_subcommand(
      "columns", "Listet die Spalten einer Tabelle: Name, Art und die Liedfelder, die die Vorbelegung ihr gibt.");
  columns->add_option("DB", arguments.Database, "Die Access-Datenbank")->required();
  columns->add_option("TABLE", arguments.Table, "Die Tabelle oder Abfrage")->required();

  CLI::App *rows = app.add_subcommand(
      "rows", "Gibt die Zeilen einer Tabelle oder Abfrage aus, wie das Fenster sie zeigt: erst die Spaltennamen,\n"
              "dann eine Zeile je Datensatz; durch Tabulatoren getrennt, UTF-8, im Textformat von PostgreSQLs\n"
              "COPY (\\\\, \\t, \\n, \\r maskiert, NULL als \\N); jeder Wert als Text, wie der Import ihn liest.");
  rows->add_option("DB", arguments.Database, "Die Access-Datenbank")->required();
  rows->add_option("TABLE", arguments.Table, "Die Tabelle oder Abfrage")->required();
  rows->add_option("--limit", arguments.Limit, "Höchstens N Zeilen ausgeben")->type_name("N")->check(Accepting(IsRowLimit, "ist keine Zahl von 0 an"));

  CLI::App *convert = app.add_subcommand(
      "convert", "Schreibt je Zeile der Tabelle eine Liederdatei nach TARGETDIR. Die Liedfelder werden wie im\n"
                 "Fenster aus den Spaltennamen vorbelegt, der Liedtext aus der ersten Memo-Spalte; --map ändert das.\n"
                 "Eine Datei, die schon genau dieses Lied enthält, bleibt unberührt.\n"
                 "Zum Schluss eine Zeile auf stdout: Zeilen: R, geschrieben: W, unverändert: U, ohne Liedtext: S,\n"
                 "umbenannt: N");
  convert->add_option("DB", arguments.Database, "Die Access-Datenbank")->required();
  convert->add_option("TABLE", arguments.Table, "Die Tabelle oder Abfrage")->required();
  convert->add_option("TARGETDIR", arguments.TargetDirectory, "Das Zielverzeichnis; wird angelegt")
      ->required()
      ->check(NonEmptyValidator());
  convert
      ->add_option("--map", arguments.Mappings,
                   "Füllt das Liedfeld FIELD aus der Spalte COLUMN; ein leeres COLUMN lässt es leer.\n"
                   "Mehrfach möglich, gilt nach der Vorbelegung. FIELD: " + SongFieldNameList())
      ->type_name("FIELD=COLUMN")
      ->allow_extra_args(false)
      ->check(Accepting([](const std::string &argument) { return ParseColumnMapping(argument).has_value(); },
                        "ist kein FIELD=COLUMN; FIELD ist eines von: " + SongFieldNameList()));
  convert->add_flag("--no-presets", arguments.NoPresets, "Keine Vorbelegung: nur die Felder aus --map werden gefüllt");
  convert
      ->add_option("--encoding", arguments.Encoding,
                   "Kodierung der Liederdateien: auto (Vorgabe) schreibt ein Lied in Windows-1252, wenn diese\n"
                   "Kodierung alle seine Zeichen kennt, sonst in UTF-8 mit Byte-Order-Mark; windows-1252 schreibt\n"
                   "jedes Lied so (ein Zeichen, das Windows-1252 fehlt, wird zu \"?\"); utf-8 jedes in UTF-8")
      ->type_name("KODIERUNG")
      ->check(Accepting([](const std::string &argument) { return ParseSongEncoding(argument).has_value(); },
                        "ist keine der Kodierungen " + SongEncodingNameList()));

  UseGermanTexts(app);
  std::vector<std::string> utf8Arguments = ProgramArguments(argc, argv);
  std::vector<char *> utf8Argv;
  for (std::string &argument : utf8Arguments)
    utf8Argv.push_back(argument.data());
  try {
    app.parse(static_cast<int>(utf8Argv.size()), utf8Argv.data());
  } catch (const CLI::ParseError &error) {
    return app.exit(error) == 0 ? 0 : kUsageError; // help goes to stdout, a usage error to stderr
  }

  try {
    if (tables->parsed())
      ListTables(arguments);
    else if (columns->parsed())
      ListColumns(arguments);
    else if (rows->parsed())
      PrintRows(arguments);
    else
      return Convert(arguments);
  } catch (const std::exception &error) {
    std::fflush(stdout);
    std::fprintf(stderr, "tabulift-cli: %s\n", error.what());
    return 1;
  }
  return 0;
}
