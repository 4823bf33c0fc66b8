// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/TShellFolderList.h"

#include <QDir>
#include <QFileInfo>

#include "gui/shell/PathSeparators.h"

namespace winapi {

// The entries base is built before TEnumString, so FEntries exists when TEnumString takes it.
TShellFolderList::TShellFolderList() : TEnumString(FEntries) {}

HRESULT TShellFolderList::QueryInterface(REFIID riid, void **ppvObject) {
  // Only IACList is answered here; every other interface goes to TEnumString.
  if (ppvObject && riid == IACList::Iid) {
    *ppvObject = static_cast<IACList *>(this);
    AddRef();
    return S_OK;
  }
  return TEnumString::QueryInterface(riid, ppvObject);
}

HRESULT TShellFolderList::Expand(LPCOLESTR pszExpand) {
  QString folder = pszExpand ? QString::fromUtf16(pszExpand) : QString();
  std::vector<std::u16string> entries;
  // A null or empty folder leaves the source with no entries.
  if (!folder.isEmpty()) {
    // Entries go on with the separator the user typed last.
    if (!IsPathSeparator(folder.back()))
      folder += QDir::separator();
    const QChar separator = folder.back();
    const QFileInfoList found = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &entry : found)
      entries.push_back((folder + entry.fileName() + separator).toStdU16String());
  }
  FEntries = TStringArray(std::move(entries));
  // Reset makes the next Next start at the first of the new entries.
  Reset();
  return S_OK;
}

TEnumString *TShellFolderList::NewEnumerator() const {
  auto *copy = new TShellFolderList;
  // The copy refers to its own FEntries, so it is given a copy of the entries rather than sharing
  // this object's.
  copy->FEntries = FEntries;
  return copy;
}

} // namespace winapi
