// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion on a thread of its own: the window repaints and its stop
// answers also while the reader waits for a slow disk. The worker reads the
// database anew through a connection of its own and shares nothing with the
// window but the stop and what it reports, so that the window may stop
// waiting for it.

#include <QObject>
#include <QString>
#include <atomic>
#include <filesystem>

#include "import/ImportRun.h"

// What one run converts: the table shown, from the file it was shown from.
struct TImportJob {
  std::filesystem::path Database;
  Utf8String Table;
  std::filesystem::path Target;
  TColumnChoices Columns;
};

class TImportWorker : public QObject {
  Q_OBJECT

public:
  explicit TImportWorker(TImportJob job) : FJob(std::move(job)) {}

  // Starts the run, once the signals are connected: a short run may end at
  // once. The worker deletes itself once it has sent Finished.
  void Start();

  // The run ends before its next row; from any thread.
  void RequestStop() { FStop = true; }

signals:
  // After each row, queued to the window.
  void Progress(const TImportResult &done, int rowCount);
  // The run's end: its result, or the message of the error that ended it.
  void Finished(const TImportResult &result, const QString &error);

private:
  void Run();

  const TImportJob FJob;
  std::atomic<bool> FStop = false;
};
