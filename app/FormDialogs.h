#pragma once
// What the window asks of the user outside itself: the modal dialogs and the
// message box. Tests put their own in.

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

  // Shows the message of an error that ended a handler.
  virtual void ShowError(QWidget *parent, const QString &message) = 0;
};

// Qt's dialogs and message box.
class TQtDialogs final : public TFormDialogs {
public:
  std::optional<std::filesystem::path> OpenDatabase(QWidget *parent) override;
  std::optional<std::filesystem::path> BrowseForFolder(const std::filesystem::path &folder,
                                                       QWidget *parent) override;
  void ShowError(QWidget *parent, const QString &message) override;
};
