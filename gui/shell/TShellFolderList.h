// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file-system source of auto-completion: Expand lists the folders in the
// folder typed so far as full paths ending in the separator typed (hidden ones
// left out; a file is never a place to write songs into), and IEnumString
// hands them out.

#include "gui/com/TEnumString.h"
#include "gui/shell/ShlObj.h"

#include "gui/com/HideSdkMacros.h"

namespace winapi {

// The entries live in a base made before TEnumString, which refers to them.
struct TShellFolderEntries {
  TStringArray FEntries;
};

class TShellFolderList final : private TShellFolderEntries, public TEnumString, public IACList {
public:
  TShellFolderList();

  HRESULT QueryInterface(REFIID riid, void **ppvObject) override;
  ULONG AddRef() override { return TEnumString::AddRef(); }
  ULONG Release() override { return TEnumString::Release(); }

  HRESULT Expand(LPCOLESTR pszExpand) override;

protected:
  TEnumString *NewEnumerator() const override;
};

} // namespace winapi

#include "gui/com/RestoreSdkMacros.h"
