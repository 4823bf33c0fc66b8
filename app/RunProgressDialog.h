// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog in front of the window while a run lasts: how many songs are
// done, and "Abbrechen", which stops the run after the song it is writing.
// It stays until the run has ended: Esc and its close button ask to stop,
// as "Abbrechen" does, rather than hide it while the run goes on.

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class TRunProgressDialog : public QDialog {
  Q_OBJECT

public:
  // Shows itself at once, modal to the whole program.
  TRunProgressDialog(int rowCount, QWidget *parent);

  // After each row: brings the counts up to date now and then, and lets
  // the dialog take its clicks, which it does nowhere else.
  void Step(int row, int rowCount);
  bool StopRequested() const { return FStopRequested; }
  void RequestStop();

  void reject() override;

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void Show(int row, int rowCount);

  QLabel *FCount;
  QProgressBar *FBar;
  QPushButton *FStopButton;
  QElapsedTimer FClock;
  qint64 FLastShown = 0;
  bool FStopRequested = false;
};
