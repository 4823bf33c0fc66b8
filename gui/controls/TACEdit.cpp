// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TACEdit.h"

#include <array>
#include <memory>
#include <stdexcept>

#include "gui/com/TEnumString.h"
#include "gui/com/ComObj.h"
#include "gui/com/ComRuntime.h"

using namespace winapi;

namespace {

// The array is indexed by TACOption ordinal, so acAutoAppend (0) gives ACO_AUTOAPPEND,
// acAutoSuggest (1) gives ACO_AUTOSUGGEST and acUseArrowKey (2) gives ACO_UPDOWNKEYDROPSLIST; a
// new option needs its flag at the same position.
constexpr std::array<DWORD, 3> ACOptionFlags{ACO_AUTOAPPEND, ACO_AUTOSUGGEST, ACO_UPDOWNKEYDROPSLIST};

// ORs the flag of each option in the set, so the default {acAutoSuggest, acUseArrowKey} gives 0x1
// | 0x20 = 0x21, and an empty set gives ACO_NONE.
DWORD FlagsOf(TACOptions options) {
  DWORD flags = ACO_NONE;
  for (std::size_t option = 0; option < ACOptionFlags.size(); ++option)
    if (options.Contains(static_cast<TACOption>(option)))
      flags |= ACOptionFlags[option];
  return flags;
}

// acsList never reaches here because CreateSource builds that source itself; acsShell and any
// other value fall to the file-system list.
const CLSID &SourceClass(TACSource source) {
  switch (source) {
  case acsHistory: return CLSID_ACLHistory;
  case acsMRU: return CLSID_ACLMRU;
  default: return CLSID_ACListISF;
  }
}

// A list that is empty or holds only empty strings counts as nothing to delete from.
bool HasNonEmptyEntry(const TTntStrings &list) {
  for (int i = 0; i < list.Count(); ++i)
    if (!list.Strings(i).empty())
      return true;
  return false;
}

// Lets a unique_ptr free the string that GetDropDownStatus hands back in task memory.
struct TaskMemFree {
  void operator()(OLECHAR *block) const { CoTaskMemFree(block); }
};

} // namespace

TACEdit::TACEdit(QWidget *parent) : TTntEdit(parent) {
  if (!IsDesigning()) {
    // COM is started only outside a form designer; both S_OK and S_FALSE are paired with the
    // CoUninitialize in the destructor, any other result leaves the edit without completion.
    const winapi::HRESULT hr = CoInitialize(nullptr);
    FComInitialized = hr == S_OK || hr == S_FALSE;
  }
}

TACEdit::~TACEdit() {
  // Both COM objects are released before CoUninitialize, while COM is still up.
  FAutoComplete.Reset();
  FSourceEnum.Reset();
  if (FComInitialized)
    CoUninitialize();
}

void TACEdit::SetACList(const TTntStrings &value) { FACList.Assign(value); }

// The live object, if any, is told at once; the field keeps the value so that CreateWnd can pass
// it to the next object.
void TACEdit::SetACEnabled(bool value) {
  if (FAutoComplete)
    FAutoComplete->Enable(value ? 1 : 0);
  FACEnabled = value;
}

// Options reach only an object that answers to IAutoComplete2; the stored value is passed again on
// every CreateWnd.
void TACEdit::SetACOptions(TACOptions value) {
  ComPtr<IAutoComplete2> autoComplete2;
  if (FAutoComplete && FAutoComplete.As(autoComplete2) == S_OK)
    autoComplete2->SetOptions(FlagsOf(value));
  FACOptions = value;
}

void TACEdit::SetACSource(TACSource value) {
  // An unchanged source returns early, sparing a re-creation; without a window RecreateWnd does
  // nothing and the source is read at the first CreateWnd.
  if (value == FACSource)
    return;
  FACSource = value;
  RecreateWnd();
}

void TACEdit::CreateWnd() {
  // Dropped before the base runs, so that an early return below leaves no object bound to the
  // previous window.
  FAutoComplete.Reset(); // each window binds a fresh object
  TTntEdit::CreateWnd();
  // Without a window or COM the edit works as a plain edit with no completion.
  if (!HandleAllocated() || !FComInitialized)
    return;
  void *autoComplete = nullptr;
  // A failed creation is silent: the edit simply has no completion.
  if (FAILED(CoCreateInstance(CLSID_AutoComplete, nullptr, CLSCTX_INPROC_SERVER, IAutoComplete::Iid,
                              &autoComplete)))
    return;
  FAutoComplete = ComPtr<IAutoComplete>::Attach(static_cast<IAutoComplete *>(autoComplete));
  // A source kept from before is reused; DestroyWnd drops it together with the object, so a
  // re-created window builds a new one from the current FACSource.
  if (!FSourceEnum)
    FSourceEnum = CreateSource();
  if (FAILED(FAutoComplete->Init(Handle(), FSourceEnum.Get(), nullptr, nullptr))) {
    FAutoComplete.Reset();
    // Per TTntEdit, this error goes to whoever asked for the window: Qt's event delivery for a
    // show, or the caller of Handle().
    throw std::runtime_error("Die automatische Vervollständigung kann nicht eingerichtet werden");
  }
  // Each window has a fresh object, so the stored settings must be passed to it again here.
  SetACEnabled(FACEnabled);
  SetACOptions(FACOptions);
}

ComPtr<IEnumString> TACEdit::CreateSource() {
  // The enumerator works over FACList itself, so entries added or deleted later show once the
  // drop-down reads its source again.
  if (FACSource == acsList)
    return ComPtr<IEnumString>(new TEnumString(FACList));
  return InterfaceCast<IEnumString>(CreateComObject(SourceClass(FACSource)));
}

void TACEdit::DestroyWnd() {
  // The source is released only along with a bound object, so the next CreateWnd builds it afresh.
  if (FAutoComplete) {
    FAutoComplete.Reset();
    FSourceEnum.Reset();
  }
  TTntEdit::DestroyWnd();
}

void TACEdit::DoExit() {
  // Only the own list collects typed text; Add ignores text equal to an entry regardless of case,
  // so leaving twice with "Lieder" keeps one entry.
  if (FACSource == acsList && FAutoAdd && !text().isEmpty())
    FACList.Add(text());
  TTntEdit::DoExit();
}

void TACEdit::KeyDown(int key, Qt::KeyboardModifiers shift) {
  // Runs before the base, while the drop-down still shows its selection; the key then still goes
  // on to the edit.
  if (FACSource == acsList && key == Qt::Key_Delete)
    DeleteSelectedEntry();
  TTntEdit::KeyDown(key, shift);
}

void TACEdit::DeleteSelectedEntry() {
  if (FACSource != acsList || !HasNonEmptyEntry(FACList) || !FAutoComplete)
    return;
  ComPtr<IAutoCompleteDropDown> dropDown;
  if (FAILED(FAutoComplete.As(dropDown)))
    return;
  DWORD flags = 0;
  LPOLESTR selected = nullptr;
  const winapi::HRESULT hr = dropDown->GetDropDownStatus(&flags, &selected);
  // Owning the string at once frees it on every return below, the failing ones included.
  const std::unique_ptr<OLECHAR, TaskMemFree> selectedCopy(selected);
  // Nothing is deleted unless the drop-down is showing, so Delete in the plain edit only edits
  // text.
  if (FAILED(hr) || flags != ACDD_VISIBLE)
    return;
  int index;
  // Find matches by the list's collator, without regard to case, so the selected entry is found
  // even when its case differs from the stored one.
  if (FACList.Find(selected ? QString::fromUtf16(selected) : QString(), index))
    FACList.Delete(index);
  // Makes the open drop-down read the list again, so the deleted entry disappears from it.
  dropDown->ResetEnumerator();
}
