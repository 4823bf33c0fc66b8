// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/ImportWorker.h"

#include <thread>

#include "gui/window/ErrorReport.h"
#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"

// Detached: a reader stalled on a disk may keep the thread for minutes after
// the window has stopped waiting; the worker cleans up after itself.
void TImportWorker::Start() {
  try {
    std::thread([this] { Run(); }).detach();
  } catch (...) { // no thread to be had: no run, and no worker left behind
    deleteLater();
    throw;
  }
}

// No exception leaves the thread: each ends the run as its message.
void TImportWorker::Run() {
  TImportResult result;
  QString error;
  try {
    TADOConnection connection;
    connection.SetDatabaseFile(FJob.Database);
    // The rows whole and one at a time, as the command line reads them.
    TADOTable rows;
    rows.SetConnection(&connection);
    rows.SetTableName(FJob.Table);
    rows.SetCursorType(TCursorType::ctOpenForwardOnly);
    rows.Open();
    result = RunImport(
        FJob.Target, FJob.Columns, rows,
        [this](const TImportResult &done, int rowCount) { emit Progress(done, rowCount); },
        [this] { return FStop.load(); });
  } catch (const EImportError &failure) {
    result = failure.Done();
    error = QString::fromUtf8(failure.what());
  } catch (const std::exception &failure) {
    error = QString::fromUtf8(failure.what());
  } catch (...) {
    error = UnknownErrorText();
  }
  emit Finished(result, error);
  deleteLater(); // in the window's thread, after Finished has been delivered
}
