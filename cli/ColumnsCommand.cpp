// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ColumnsCommand.h"

#include "import/ColumnPresets.h"

TColumnsCommand::TColumnsCommand(CLI::App &app)
    : TCommand(app, "columns",
               "Listet die Spalten einer Tabelle: Name, Art und die Liedfelder, die die Vorbelegung ihr gibt.") {
  FArguments.AddTo(Subcommand());
}

int TColumnsCommand::Run() {
  TOpenedTable opened(FArguments);
  const std::vector<TField> &fields = opened.Table().Fields();
  const TColumnChoosers choosers = PresetColumnChoosers(fields);
  for (const TField &field : fields) {
    std::string songFields;
    for (const TSongFieldInfo &songField : SongFields())
      if (choosers[songField.Field].ItemIndex == field.Index() + 1)
        songFields.append(songFields.empty() ? "" : ", ").append(songField.CliName);
    std::string line = field.FieldName() + "\t" + std::string(FieldTypeName(field.DataType()));
    PrintLine(songFields.empty() ? line : line + "\t" + songFields);
  }
  return 0;
}
