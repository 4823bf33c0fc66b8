// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window asks of the user outside itself: the modal dialogs, the
// message boxes and the desktop's file manager. Tests put their own in.

#include <QCoreApplication>
#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

class TFormDialogs {
public:
  virtual ~TFormDialogs() = default;

  // Asks for an Access database file; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> OpenDatabase(QWidget *parent) = 0;

  // Asks for a folder, starting at `folder` when it exists: only file-system
  // folders, no button for making a new one; nothing when the user cancels.
  virtual std::optional<std::filesystem::path> BrowseForFolder(const std::filesystem::path &folder,
                                                               QWidget *parent) = 0;

  // Shows the message of an error that ended a handler; its text can be
  // selected and copied.
  virtual void ShowError(QWidget *parent, const QString &message) = 0;

  // Shows what a run did; true when the user asks to see the folder.
  virtual bool ShowRunResult(QWidget *parent, const QString &message) = 0;

  // Opens the folder in the desktop's file manager; false when none could.
  virtual bool OpenFolder(const std::filesystem::path &folder) = 0;

  // Asked before a run is stopped by Esc, the progress dialog's close button
  // or closing the window: true stops it.
  virtual bool ConfirmStopRun(QWidget *parent) = 0;

  // Asked before a run while the grid's filter hides rows: true converts
  // every row all the same.
  virtual bool ConfirmFilteredRun(QWidget *parent, const QString &message) = 0;
};

// Qt's dialogs and message box.
class TQtDialogs final : public TFormDialogs {
  Q_DECLARE_TR_FUNCTIONS(TQtDialogs)

public:
  std::optional<std::filesystem::path> OpenDatabase(QWidget *parent) override;
  std::optional<std::filesystem::path> BrowseForFolder(const std::filesystem::path &folder,
                                                       QWidget *parent) override;
  void ShowError(QWidget *parent, const QString &message) override;
  bool ShowRunResult(QWidget *parent, const QString &message) override;
  bool OpenFolder(const std::filesystem::path &folder) override;
  bool ConfirmStopRun(QWidget *parent) override;
  bool ConfirmFilteredRun(QWidget *parent, const QString &message) override;
};
