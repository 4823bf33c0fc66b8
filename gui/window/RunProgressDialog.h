// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog in front of the window while a run lasts: how many songs are
// done, and "Abbrechen", which stops the run after the song it is writing.
// It stays until the run has ended. A stray Esc or its close button must not
// end a long run: they only ask (StopAsked), and the window asks the user.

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

  // After each row: brings the counts up to date now and then.
  void Step(int row, int rowCount);
  // Stops the run: says so, and takes no second stop.
  void RequestStop();
  bool StopRequested() const { return FStopRequested; }

  void reject() override;

signals:
  void StopAsked();
  void Stopping();

protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void Show(int row, int rowCount);

  QLabel *FCount;
  QProgressBar *FBar;
  QPushButton *FStopButton;
  QElapsedTimer FClock;
  qint64 FLastShown = 0;
  bool FStopRequested = false;
};
