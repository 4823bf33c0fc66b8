// SPDX-License-Identifier: GPL-3.0-or-later
// tabulift-cli: lists the tables and the columns of an Access database and
// converts a table into song files, with the column presets of the window.
// Each subcommand is a unit of its own (cli/*Command).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>

#include "cli/ColumnsCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/GermanTexts.h"
#include "cli/HelpExamples.h"
#include "cli/RowsCommand.h"
#include "cli/TablesCommand.h"
#include "util/ProgramArguments.h"

namespace {

constexpr int kUsageError = 2;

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
  TTablesCommand tables(app);
  TColumnsCommand columns(app);
  TRowsCommand rows(app);
  TConvertCommand convert(app);
  const std::array<TCommand *, 4> commands{&tables, &columns, &rows, &convert};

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

  // The parser has made sure that exactly one was chosen.
  TCommand *chosen = *std::find_if(commands.begin(), commands.end(), [](const TCommand *c) { return c->Chosen(); });
  try {
    return chosen->Run();
  } catch (const std::exception &error) {
    std::fflush(stdout);
    std::fprintf(stderr, "tabulift-cli: %s\n", error.what());
    return 1;
  }
}
