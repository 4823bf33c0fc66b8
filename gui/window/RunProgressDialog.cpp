// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/RunProgressDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/window/RunTexts.h"

namespace {

// Redrawing the counts after every song would cost more than the song.
constexpr qint64 kRefreshMilliseconds = 100;

} // namespace

TRunProgressDialog::TRunProgressDialog(int rowCount, QWidget *parent)
    : QDialog(parent), FCount(new QLabel(this)), FBar(new QProgressBar(this)),
      FStopButton(new QPushButton(tr("Abbrechen"), this)) {
  setObjectName(QStringLiteral("RunProgress"));
  setWindowTitle(tr("SNG-Dateien erzeugen"));
  setWindowModality(Qt::ApplicationModal);
  // No button to minimise it out of sight while the window waits for it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  FCount->setObjectName(QStringLiteral("RunCount"));
  FStopButton->setObjectName(QStringLiteral("StopButton"));
  FStopButton->setAutoDefault(false);
  connect(FStopButton, &QPushButton::clicked, this, &TRunProgressDialog::RequestStop);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FStopButton);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("SNG-Dateien werden erzeugt..."), this));
  layout->addWidget(FCount);
  layout->addWidget(FBar);
  layout->addLayout(buttons);
  setMinimumWidth(360);

  Show(0, rowCount);
  show();
  FClock.start();
}

// The first song shows at once, the last one too.
void TRunProgressDialog::Step(int row, int rowCount) {
  if (row == 1 || row == rowCount || FClock.elapsed() - FLastShown >= kRefreshMilliseconds) {
    Show(row, rowCount);
    FLastShown = FClock.elapsed();
  }
}

void TRunProgressDialog::Show(int row, int rowCount) {
  FCount->setText(RunProgressText(row, rowCount));
  FBar->setRange(0, rowCount < 0 ? 0 : rowCount); // an unknown count shows a busy bar
  FBar->setValue(row);
}

void TRunProgressDialog::RequestStop() {
  if (FStopRequested)
    return;
  FStopRequested = true;
  FStopButton->setEnabled(false);
  FStopButton->setText(tr("Wird abgebrochen..."));
  emit Stopping();
}

void TRunProgressDialog::reject() {
  if (!FStopRequested)
    emit StopAsked();
}

void TRunProgressDialog::closeEvent(QCloseEvent *event) {
  event->ignore();
  reject();
}

// The dialog belongs to the window: minimised, it takes the window along
// rather than leave it behind or hide the program without it.
void TRunProgressDialog::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && isMinimized() && parentWidget()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    parentWidget()->window()->showMinimized();
  }
}
