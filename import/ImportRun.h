// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The import run: every row of the open table becomes one song file in the
// target directory. The window's GoBtnClick and the command line both call it.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "import/SongFields.h"
#include "song/CreateSngUnit.h"

class TADOTable;

struct TImportResult {
  int RowsRead = 0;
  int FilesWritten = 0;    // files actually written: new or with other content than before
  int FilesUnchanged = 0;  // files that already held the song's bytes and were left alone
  int RowsWithoutText = 0; // rows whose song text was empty once cleaned: no file
  int FilesRenamed = 0;    // files that got " (2)", " (3)", ... as their name was taken
  bool Stopped = false;    // asked to stop before the last row
};

// The error that ended a run, with what the run had done before it; its text
// is the cause's, followed by a line saying how many files were written.
class EImportError : public std::runtime_error {
public:
  EImportError(const std::string &cause, const TImportResult &done);
  const TImportResult &Done() const { return FDone; }

private:
  TImportResult FDone;
};

// Called after each row with what the run has done so far (its RowsRead is
// the row) and the table's row count (-1 when the table cannot tell it in
// advance).
using TImportProgress = std::function<void(const TImportResult &done, int rowCount)>;

// Asked before each row: true ends the run there, as `Stopped`.
using TImportStop = std::function<bool()>;

// Does nothing for an empty target directory. Otherwise creates it (a folder
// that cannot be made or opened fails, named, before the first row) and holds
// it open to the end: every file goes into the folder that was there at the
// start, whatever is renamed on its path meanwhile. Then it removes
// the temporary files that killed runs left in it, and writes
// a song per row, filled from the chosen columns in the header's order, with
// the editor "Tabulift 1.0", cleaned, in `encoding`. A file that already
// holds the song is left alone (FilesUnchanged). Within one run no file
// replaces another: a name already written (letter case ignored, as on
// Windows) or a device name of Windows ("CON") gets " (2)", " (3)", ...
// before ".sng". Files that were there before the run are replaced.
// Errors leave the run at once as EImportError; the files already written
// stay. A chosen column that the table lacks fails before the first row:
// "Tabelle '<table>': Spalte '<name>' nicht gefunden.".
TImportResult RunImport(const std::filesystem::path &targetDirectory, const TColumnChoices &columns, TADOTable &table,
                        const TImportProgress &progress = {}, const TImportStop &stop = {},
                        TSongEncoding encoding = TSongEncoding::Auto);
