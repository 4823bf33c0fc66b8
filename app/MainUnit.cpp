// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainUnit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPointer>

#include "app/PathText.h"
#include "app/RunProgressDialog.h"
#include "app/RunTexts.h"
#include "app/SongsGrid.h"
#include "app/SongsGridModel.h"
#include "app/TargetDirectory.h"
#include "app/TypedFolder.h"
#include "import/ColumnPresets.h"
#include "import/ImportRun.h"
#include "platform/ado/DB.h"
#include "ui_MainUnit.h"

namespace fs = std::filesystem;

namespace {

// The program's picture in every size the desktop may ask for.
QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 256})
    icon.addFile(QStringLiteral(":/icons/tabulift-%1.png").arg(size));
  return icon;
}

// Runs its action when the scope ends, however it ends.
class TOnExit {
public:
  explicit TOnExit(std::function<void()> action) : FAction(std::move(action)) {}
  ~TOnExit() { FAction(); }
  TOnExit(const TOnExit &) = delete;
  TOnExit &operator=(const TOnExit &) = delete;

private:
  std::function<void()> FAction;
};

} // namespace

TForm1::TForm1(std::unique_ptr<TFormDialogs> dialogs, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), FDialogs(std::move(dialogs)) {
  ui->setupUi(this);
  setWindowIcon(ApplicationIcon());
  addAction(ui->dxBarButton2); // in the command set, on no toolbar
  // The form puts the toolbar's widgets first; the open button goes before them.
  QAction *tableItems = ui->Custom1->actions().constFirst();
  ui->Custom1->insertAction(tableItems, ui->dxBarButton1);
  ui->Custom1->insertSeparator(tableItems);
  ui->Custom1->setMaximumWidth(ui->Custom1->sizeHint().width()); // as wide as its items, not the row
  ui->ACEdit1->SetACSource(acsShell);

  ADOTable1.SetConnection(&ADOConnection1);
  ADOTable1.SetCellLimit(SongsGridModel::ShownBytes);
  FGridModel = new SongsGridModel(ADOTable1, this);
  SetUpSongsGrid(*ui->SongsGrid, *FGridModel);

  const auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  connect(ui->dxBarButton1, &QAction::triggered, this, guarded(&TForm1::dxBarButton1Click));
  connect(ui->dxBarButton2, &QAction::triggered, this, guarded(&TForm1::dxBarButton2Click));
  connect(ui->TableNamesCombo, &QComboBox::currentTextChanged, this, guarded(&TForm1::TableNamesComboChange));
  connect(ui->GoBtn, &QPushButton::clicked, this, guarded(&TForm1::GoBtnClick));
  connect(ui->ACEdit1, &QLineEdit::textChanged, this, &TForm1::ACEdit1Change);
  // Enter in the target edit starts the run, unless it picks a completion.
  connect(ui->ACEdit1, &QLineEdit::returnPressed, this, [this] {
    if (!QApplication::activePopupWidget())
      ui->GoBtn->click();
  });
  connect(ui->btnBrowse, &QPushButton::clicked, this, guarded(&TForm1::btnBrowseClick));

  FormCreate();
}

TForm1::~TForm1() = default;

// Exceptions must not cross Qt's event loop: each handler ends here.
void TForm1::Guarded(const std::function<void()> &handler) {
  try {
    handler();
  } catch (const std::exception &error) {
    FDialogs->ShowError(this, QString::fromUtf8(error.what()));
  } catch (...) {
    FDialogs->ShowError(this, QStringLiteral("Unbekannter Fehler"));
  }
}

void TForm1::dxBarButton1Click() {
  if (const std::optional<fs::path> database = FDialogs->OpenDatabase(this))
    OpenDatabase(*database);
}

void TForm1::OpenDatabase(const fs::path &fileName) {
  Guarded([this, &fileName] {
    ADOConnection1.Close();
    ADOConnection1.SetDatabaseFile(fileName);
    dxBarButton2Click();
  });
}

// Lists the tables of the connection as it stands. The open table, the grid
// and the choosers stay as they are until a table is picked.
void TForm1::dxBarButton2Click() {
  std::vector<Utf8String> names;
  ADOConnection1.GetTableNames(names);
  QStringList items;
  for (const Utf8String &name : names)
    items << QString::fromUtf8(name);
  const QSignalBlocker quiet(ui->TableNamesCombo);
  ui->TableNamesCombo->clear();
  ui->TableNamesCombo->addItems(items);
  ui->TableNamesCombo->setCurrentIndex(-1);
}

void TForm1::TableNamesComboChange() {
  ADOTable1.Close();
  FGridModel->Reload(); // a closed table has nothing to show
  const QString tableName = ui->TableNamesCombo->currentText();
  if (tableName.isEmpty())
    return;
  ADOTable1.SetTableName(tableName.toStdString());
  ADOTable1.Open();
  FGridModel->Reload();
  ui->SongsGrid->sortByColumn(-1, Qt::AscendingOrder);
  FillColumnChoosers();
  AutoMapColumns();
  // A damaged table shows the rows that could be read, and says so.
  if (!ADOTable1.Incomplete().empty())
    throw EDatabaseError(ADOTable1.Incomplete() + " Angezeigt werden die " + std::to_string(ADOTable1.RecordCount()) +
                         " gelesenen Zeilen.");
}

void TForm1::FillColumnChoosers() {
  QStringList entries;
  for (const Utf8String &item : ColumnChooserFor(ADOTable1.Fields()).Items)
    entries << QString::fromUtf8(item);
  for (const TSongFieldInfo &field : SongFields()) {
    QComboBox *combo = Chooser(field.Field);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
  }
}

void TForm1::AutoMapColumns() {
  TColumnChoosers choosers = ReadChoosers();
  ::AutoMapColumns(choosers, ADOTable1.Fields());
  for (const TSongFieldInfo &field : SongFields())
    Chooser(field.Field)->setCurrentIndex(choosers[field.Field].ItemIndex);
}

TColumnChoosers TForm1::ReadChoosers() const {
  TColumnChoosers choosers;
  for (const TSongFieldInfo &field : SongFields()) {
    const QComboBox *combo = Chooser(field.Field);
    for (int item = 0; item < combo->count(); ++item)
      choosers[field.Field].Items.push_back(combo->itemText(item).toStdString());
    choosers[field.Field].ItemIndex = combo->currentIndex();
  }
  return choosers;
}

void TForm1::GoBtnClick() {
  const QString typed = ui->ACEdit1->text();
  if (typed.isEmpty())
    return;
  if (!ADOTable1.Active()) {
    FDialogs->ShowError(this, QStringLiteral("Bitte zuerst eine Tabelle wählen."));
    return;
  }
  const std::optional<fs::path> target = TargetDirectory(typed);
  if (!target) {
    FDialogs->ShowError(this, QStringLiteral("Bitte einen vollständigen Pfad angeben.\n„%1“ beginnt weder %2.")
                                  .arg(typed, HowAFullPathBegins()));
    return;
  }
  const TColumnChoices columns = ChosenColumns(ReadChoosers());
  if (columns[sfText].empty()) {
    FDialogs->ShowError(this, QStringLiteral("Keine Spalte für „Song Text:“ gewählt: ohne Liedtext wird keine "
                                             "Datei geschrieben.\nBitte die Spalte mit dem Liedtext wählen."));
    return;
  }

  const int rowCount = ADOTable1.RecordCount();
  const TImportResult result = Run(*target, columns);
  if (FCloseAfterRun) {
    close();
    return;
  }
  if (FDialogs->ShowRunResult(this, RunResultText(result, rowCount, *target)) && !FDialogs->OpenFolder(*target))
    FDialogs->ShowError(this, QStringLiteral("Der Ordner „%1“ kann nicht geöffnet werden.").arg(PathText(*target)));
}

TImportResult TForm1::Run(const fs::path &target, const TColumnChoices &columns) {
  // The disabled window drops the focus; the keys go back where they were.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  TRunProgressDialog progress(ADOTable1.RecordCount(), this);
  SetRunning(&progress);
  const TOnExit done([this, focused] {
    SetRunning(nullptr);
    if (focused)
      focused->setFocus();
  });
  // The grid's table keeps only what its cells show: the run reads the rows
  // again, whole and one at a time, as the command line does.
  TADOTable rows(ADOTable1.Name());
  rows.SetConnection(&ADOConnection1);
  rows.SetTableName(ADOTable1.TableName());
  rows.SetCursorType(TCursorType::ctOpenForwardOnly);
  rows.Open();
  return RunImport(
      target, columns, rows, [&progress](int row, int rowCount) { progress.Step(row, rowCount); },
      [&progress] { return progress.StopRequested(); });
}

void TForm1::SetRunning(TRunProgressDialog *progress) {
  FRunProgress = progress;
  const bool idle = progress == nullptr;
  for (QWidget *input : {static_cast<QWidget *>(ui->ClientArea), static_cast<QWidget *>(ui->Custom1)})
    input->setEnabled(idle);
  if (idle)
    unsetCursor();
  else
    setCursor(Qt::WaitCursor);
}

void TForm1::closeEvent(QCloseEvent *event) {
  if (!FRunProgress) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  if (!FCloseAfterRun && FDialogs->ConfirmCloseDuringRun(this)) {
    FCloseAfterRun = true;
    FRunProgress->RequestStop();
  }
}

QComboBox *TForm1::Chooser(TSongField field) const {
  const std::string_view name = SongFieldInfo(field).ChooserName;
  return ui->BottomPanel->findChild<QComboBox *>(QLatin1String(name.data(), static_cast<qsizetype>(name.size())),
                                                 Qt::FindDirectChildrenOnly);
}

void TForm1::FormCreate() {
  ui->ACEdit1->setText(PathText(DefaultTargetDirectory()));
  ACEdit1Change(); // also when the text was already this one
}

void TForm1::ACEdit1Change() { ui->GoBtn->setEnabled(!ui->ACEdit1->text().isEmpty()); }

void TForm1::btnBrowseClick() {
  const fs::path start = TargetDirectory(ui->ACEdit1->text()).value_or(fs::path());
  if (const std::optional<fs::path> folder = FDialogs->BrowseForFolder(start, this))
    ui->ACEdit1->setText(PathText(*folder));
}
