// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RowsCommand.h"

#include <charconv>

#include "cli/ArgumentChecks.h"
#include "cli/CopyText.h"

namespace {

bool IsRowLimit(const std::string &argument) {
  int limit = -1;
  const auto result = std::from_chars(argument.data(), argument.data() + argument.size(), limit);
  return result.ec == std::errc() && result.ptr == argument.data() + argument.size() && limit >= 0;
}

} // namespace

TRowsCommand::TRowsCommand(CLI::App &app)
    : TCommand(app, "rows",
               "Gibt die Zeilen einer Tabelle oder Abfrage aus, wie das Fenster sie zeigt: erst die Spaltennamen,\n"
               "dann eine Zeile je Datensatz; durch Tabulatoren getrennt, UTF-8, im Textformat von PostgreSQLs\n"
               "COPY (\\\\, \\t, \\n, \\r maskiert, NULL als \\N); jeder Wert als Text, wie der Import ihn liest.") {
  FArguments.AddTo(Subcommand());
  Subcommand()
      .add_option("--limit", FLimit, "Höchstens N Zeilen ausgeben")
      ->type_name("N")
      ->check(Accepting(IsRowLimit, "ist keine Zahl von 0 an"));
}

int TRowsCommand::Run() {
  TOpenedTable opened(FArguments);
  TADOTable &table = opened.Table();
  std::string line;
  for (const TField &field : table.Fields())
    line.append(line.empty() ? "" : "\t").append(CopyText(field.FieldName()));
  PrintLine(line);
  const int columns = static_cast<int>(table.Fields().size());
  for (int row = 0; !table.Eof() && (FLimit < 0 || row < FLimit); table.Next(), ++row) {
    line.clear();
    for (int i = 0; i < columns; ++i) {
      if (i > 0)
        line.push_back('\t');
      line += table.IsNull(i) ? std::string(kCopyNull) : CopyText(table.AsString(i));
    }
    PrintLine(line);
  }
  return 0;
}
