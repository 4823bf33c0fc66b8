// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tells the user about a run and the rows it reads: counts
// in German, with the thousands grouped ("1.234").

#include <QString>
#include <filesystem>

#include "import/ImportRun.h"

// "1.234 von 20.000 Liedern"; without a known count "1.234 Lieder".
QString RunProgressText(int row, int rowCount);

// "10 Lieder geschrieben, 2 Zeilen ohne Liedtext übersprungen, 1 Datei
// umbenannt (gleicher Titel)." and the folder; a stopped run says so.
QString RunResultText(const TImportResult &result, int rowCount, const std::filesystem::path &folder);

// The status line: "12 Zeilen"; with a filter on "10 Zeilen, 2 angezeigt".
QString RowCountText(int rowCount, int shown, bool filtered);

// Asked before a filtered grid's rows are converted, all of them.
QString FilteredRunQuestion(int rowCount, int shown);

// Why "Ordner öffnen" did nothing, and the folder, to be copied by hand.
QString FolderNotOpenedText(const std::filesystem::path &folder);
