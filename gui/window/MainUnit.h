// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TForm1: the one window. Open a database, pick a table, check the column
// choosers, press the start button: one song file per row.

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui/window/FormDialogs.h"
#include "import/ColumnPresets.h"
#include "import/ImportRun.h"
#include "ado/ADOConnection.h"
#include "ado/ADOTable.h"

namespace Ui {
class TForm1;
}
class QComboBox;
class QLabel;
class SongsGridFilter;
class SongsGridModel;
class TRunProgressDialog;
struct TImportJob;

class TForm1 : public QMainWindow {
  Q_OBJECT

public:
  explicit TForm1(std::unique_ptr<TFormDialogs> dialogs = std::make_unique<TQtDialogs>(),
                  QWidget *parent = nullptr);
  ~TForm1() override;

  // Opens the database as "Datenbank öffnen..." does once a file is picked;
  // an error shows in the message box.
  void OpenDatabase(const std::filesystem::path &fileName);

protected:
  // During a run the window closes only when the user agrees to stop it.
  void closeEvent(QCloseEvent *event) override;
  // The toolbar is always there: no menu offers to hide it.
  QMenu *createPopupMenu() override { return nullptr; }

private:
  // Database and table selection.
  void dxBarButton1Click();
  void TableNamesComboChange();
  void dxBarButton2Click();
  void FillColumnChoosers();
  void AutoMapColumns();
  // The table drop-down's entries; the shown table stays chosen if listed.
  void ShowTableNames(const std::vector<Utf8String> &names, const std::vector<Utf8String> &views);
  // The grid, the choosers and the status line after the table changed or
  // closed: what is shown is what a run converts.
  void ShowTable();
  void ShowRowCount();
  void ShowTitle();

  // The conversion.
  void GoBtnClick();
  // With a filter on, the user agrees that every row is converted.
  bool FilterAgreed();
  struct TRunOutcome {
    TImportResult Result;
    QString Error; // empty when the run ended without one
  };
  TRunOutcome Run(const TImportJob &job, int rowCount);
  // While a run lasts nothing in the window takes input.
  void SetRunning(TRunProgressDialog *progress);

  // The window's own handlers.
  void FormCreate();
  void ACEdit1Change();
  void btnBrowseClick();

  // Runs a handler; an error that ends it is shown in the message box, and
  // the window goes on.
  void Guarded(const std::function<void()> &handler);

  QComboBox *Chooser(TSongField field) const;
  // The combo boxes as the plain choosers the presets work on.
  TColumnChoosers ReadChoosers() const;

  std::unique_ptr<Ui::TForm1> ui;
  std::unique_ptr<TFormDialogs> FDialogs;
  TADOConnection ADOConnection1;
  TADOTable ADOTable1;
  std::filesystem::path FDatabaseFile; // the file the table drop-down lists; empty when none
  SongsGridModel *FGridModel;
  SongsGridFilter *FGridFilter;
  QLabel *FRowCount;
  TRunProgressDialog *FRunProgress = nullptr; // while a run lasts
  bool FCloseAfterRun = false;
};
