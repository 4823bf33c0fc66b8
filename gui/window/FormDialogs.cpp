// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window/FormDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QUrl>

#include "gui/window/FolderDialogOptions.h"
#include "gui/window/PathText.h"
#include "util/DUtil.h"

namespace fs = std::filesystem;

namespace {

constexpr QSize kFileDialogSize(760, 460);

std::optional<fs::path> SelectedPath(QFileDialog &dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return PathOfText(dialog.selectedFiles().constFirst());
}

// Qt's own dialog (where the desktop offers none) starts small, with size,
// type and date cut short: each column as wide as what it shows, the names
// taking the rest.
void ShowWholeColumns(QFileDialog &dialog) {
  dialog.resize(kFileDialogSize);
  if (auto *files = dialog.findChild<QTreeView *>()) {
    files->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

// A question whose safe answer is the default, so that a stray Enter or Esc
// changes nothing; true for `yes`.
bool Asked(QWidget *parent, const QString &question, const QString &yes, const QString &no) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question, QMessageBox::NoButton, parent);
  QPushButton *accepted = box.addButton(yes, QMessageBox::AcceptRole);
  QPushButton *refused = box.addButton(no, QMessageBox::RejectRole);
  box.setDefaultButton(refused);
  box.setEscapeButton(refused);
  box.exec();
  return box.clickedButton() == accepted;
}

} // namespace

std::optional<fs::path> TQtDialogs::OpenDatabase(QWidget *parent) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Both kinds at once first: our reader handles the newer format too.
  dialog.setNameFilters({tr("Access-Datenbanken (*.mdb *.accdb)"), tr("Access Datenbank (*.mdb)"),
                         tr("Access 2007 Datenbank (*.accdb)")});
  dialog.setDefaultSuffix(QStringLiteral("mdb"));
  // Databases are kept with the user's documents, as on Windows.
  if (const fs::path documents = GetMyDocumentsPath(); !documents.empty())
    dialog.setDirectory(PathText(documents));
  ShowWholeColumns(dialog);
  return SelectedPath(dialog);
}

std::optional<fs::path> TQtDialogs::BrowseForFolder(const fs::path &folder, QWidget *parent) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(FolderDialogOptions());
  std::error_code error;
  if (fs::is_directory(folder, error)) {
    const QString path = PathText(folder);
    dialog.setDirectory(QFileInfo(path).absolutePath());
    dialog.selectFile(path);
  }
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    dialog.adjustSize();
    dialog.move(screen->availableGeometry().center() - dialog.rect().center());
  }
  return SelectedPath(dialog);
}

void TQtDialogs::ShowError(QWidget *parent, const QString &message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok, parent);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard); // a path to copy
  box.exec();
}

bool TQtDialogs::ShowRunResult(QWidget *parent, const QString &message) {
  QMessageBox box(QMessageBox::Information, QApplication::applicationName(), message, QMessageBox::NoButton, parent);
  QPushButton *openFolder = box.addButton(tr("Ordner öffnen"), QMessageBox::ActionRole);
  box.setDefaultButton(box.addButton(QMessageBox::Ok));
  box.exec();
  return box.clickedButton() == openFolder;
}

bool TQtDialogs::OpenFolder(const fs::path &folder) {
  // Explorer on Windows, the desktop's file manager on Linux.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(PathText(folder)));
}

bool TQtDialogs::ConfirmStopRun(QWidget *parent) {
  return Asked(parent, tr("Umwandlung abbrechen? Die bisher geschriebenen Dateien bleiben erhalten."),
               tr("Umwandlung abbrechen"), tr("Weiter umwandeln"));
}

bool TQtDialogs::ConfirmFilteredRun(QWidget *parent, const QString &message) {
  return Asked(parent, message, tr("Alle umwandeln"), tr("Nicht umwandeln"));
}
