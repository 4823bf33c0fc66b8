// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/ShellAutoComplete.h"

#include "gui/com/ComRuntime.h"
#include "gui/com/TEnumString.h"
#include "gui/shell/TAutoComplete.h"
#include "gui/shell/TShellFolderList.h"

namespace winapi {

namespace {

// The history and most-recently-used lists of this platform hold nothing.
IUnknown *NewEmptyList() {
  static const TStringArray none;
  return new TEnumString(none);
}

} // namespace

void RegisterShellAutoComplete() {
  RegisterComClass(CLSID_AutoComplete, [] { return static_cast<IAutoComplete *>(new TAutoComplete); });
  RegisterComClass(CLSID_ACListISF, [] { return static_cast<IEnumString *>(new TShellFolderList); });
  RegisterComClass(CLSID_ACLHistory, NewEmptyList);
  RegisterComClass(CLSID_ACLMRU, NewEmptyList);
}

} // namespace winapi
