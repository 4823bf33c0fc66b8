// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/shell/TAutoComplete.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <iterator>

#include "gui/com/ComRuntime.h"
#include "gui/shell/PathSeparators.h"

namespace winapi {

namespace {

// Reads the whole enumerator from its start in batches of 64, freeing each string once copied; it
// stops on a short batch or any result other than S_OK, so 130 entries come as 64, 64 and 2.
QStringList ReadAll(IEnumString *source) {
  QStringList strings;
  source->Reset();
  LPOLESTR batch[64];
  ULONG fetched = 0;
  HRESULT hr;
  do {
    hr = source->Next(std::size(batch), batch, &fetched);
    for (ULONG i = 0; i < fetched; ++i) {
      strings.append(QString::fromUtf16(batch[i]));
      CoTaskMemFree(batch[i]);
    }
  } while (hr == S_OK && fetched == std::size(batch));
  return strings;
}

} // namespace

TAutoComplete::~TAutoComplete() {
  // The edit may already be gone, which the QPointer shows as null.
  if (FEdit)
    FEdit->removeEventFilter(this);
  // The completer's parent is the edit, which may outlive this object, so it is deleted here; the
  // model goes with it as its child.
  delete FCompleter.data();
}

// The registry path and quick-complete format are ignored.
HRESULT TAutoComplete::Init(HWND hwndEdit, IUnknown *punkACL, LPCOLESTR, LPCOLESTR) {
  auto *edit = qobject_cast<QLineEdit *>(hwndEdit);
  if (!edit || !punkACL)
    return E_INVALIDARG;
  // An object is bound once: a second Init fails without changing anything.
  if (FEdit)
    return E_UNEXPECTED;
  ComPtr<IUnknown> source(punkACL);
  // The source must give IEnumString; IACList is optional, and when it is missing FFolderSource
  // stays null and no folder is ever expanded.
  if (const HRESULT hr = source.As(FSource); FAILED(hr))
    return hr;
  source.As(FFolderSource);

  FEdit = edit;
  FCompleter = new QCompleter(edit);
  FModel = new QStringListModel(FCompleter);
  FCompleter->setModel(FModel);
  FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  FCompleter->setCompletionMode(QCompleter::PopupCompletion);
  FCompleter->setWidget(edit);
  // A pick from the drop-down also sets FTyped, so the next edit measures growth against the
  // picked text.
  connect(FCompleter, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &text) {
    FEdit->setText(text);
    FTyped = text;
  });
  // textEdited fires only for the user's edits, not for setText, so the inline completion in
  // AppendInline does not call this again.
  connect(edit, &QLineEdit::textEdited, this, &TAutoComplete::TextEdited);
  edit->installEventFilter(this);
  return S_OK;
}

HRESULT TAutoComplete::Enable(BOOL fEnable) {
  // Disabling hides the drop-down; TextEdited and eventFilter check FEnabled before doing
  // anything.
  FEnabled = fEnable != 0;
  if (!FEnabled)
    HideDropDown();
  return S_OK;
}

HRESULT TAutoComplete::SetOptions(DWORD dwFlag) {
  // The flags replace the old ones whole; losing ACO_AUTOSUGGEST hides an open drop-down.
  FOptions = dwFlag;
  if (!(FOptions & ACO_AUTOSUGGEST))
    HideDropDown();
  return S_OK;
}

HRESULT TAutoComplete::GetDropDownStatus(DWORD *pdwFlags, LPOLESTR *ppwszString) {
  const bool visible = DropDownVisible();
  if (pdwFlags)
    *pdwFlags = visible ? ACDD_VISIBLE : 0;
  if (ppwszString) {
    *ppwszString = nullptr;
    // The selection counts only while the drop-down shows; otherwise the string stays null.
    const QModelIndex selected = visible ? FCompleter->popup()->currentIndex() : QModelIndex();
    if (selected.isValid()) {
      const QString text = selected.data(FCompleter->completionRole()).toString();
      *ppwszString = CoTaskMemStrDup({reinterpret_cast<const char16_t *>(text.utf16()),
                                      static_cast<std::size_t>(text.size())});
      if (!*ppwszString)
        return E_OUTOFMEMORY;
    }
  }
  return S_OK;
}

HRESULT TAutoComplete::ResetEnumerator() {
  // Clearing the flag forces the next ReadSource to expand again even for the same folder, so a
  // folder source is listed afresh.
  FExpanded = false;
  if (DropDownVisible()) {
    ReadSource(FCompleter->completionPrefix());
    ShowDropDown(FCompleter->completionPrefix());
  }
  return S_OK;
}

bool TAutoComplete::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FEdit && event->type() == QEvent::KeyPress && FEnabled &&
      (FOptions & ACO_UPDOWNKEYDROPSLIST) && !DropDownVisible()) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      ReadSource(FEdit->text());
      ShowDropDown(FEdit->text());
      // The key is consumed only if the drop-down really opened; with no match the edit handles it
      // as usual.
      return DropDownVisible();
    }
  }
  return QObject::eventFilter(watched, event);
}

void TAutoComplete::TextEdited(const QString &text) {
  // Growth decides inline completion: deleting a character must not complete again, or Backspace
  // would bring back the text just removed.
  const bool grew = text.size() > FTyped.size();
  FTyped = text;
  if (!FEnabled)
    return;
  ReadSource(text);
  // Completing inline only with the cursor at the end keeps an edit in the middle of the text
  // untouched.
  if ((FOptions & ACO_AUTOAPPEND) && grew && FEdit->cursorPosition() == text.size())
    AppendInline(text);
  if ((FOptions & ACO_AUTOSUGGEST) && !text.isEmpty())
    ShowDropDown(text);
  else
    HideDropDown();
}

void TAutoComplete::ReadSource(const QString &typed) {
  // The folder source is expanded only when the folder part changes: going from "/home/a" to
  // "/home/ab" keeps "/home/", while "/home/ab/" expands again.
  if (FFolderSource) {
    const QString folder = FolderPart(typed);
    if (!FExpanded || folder != FExpandedFolder) {
      FFolderSource->Expand(reinterpret_cast<LPCOLESTR>(folder.utf16()));
      FExpandedFolder = folder;
      FExpanded = true;
    }
  }
  const QStringList strings = ReadAll(FSource.Get());
  // The model is replaced only when the list differs, so that an unchanged source does not reset
  // the model.
  if (strings != FModel->stringList())
    FModel->setStringList(strings);
}

void TAutoComplete::ShowDropDown(const QString &prefix) {
  FCompleter->setCompletionPrefix(prefix);
  // With no entry matching the prefix the drop-down is hidden rather than shown empty.
  if (FCompleter->completionCount() > 0) {
    // The list is a window of its own, which takes no font from the edit.
    FCompleter->popup()->setFont(FEdit->font());
    FCompleter->complete();
  } else
    HideDropDown();
}

void TAutoComplete::HideDropDown() {
  if (FCompleter)
    FCompleter->popup()->hide();
}

// Takes the first match whole, so that the letter case of a path stays right.
void TAutoComplete::AppendInline(const QString &typed) {
  FCompleter->setCompletionPrefix(typed);
  // The first match for the prefix; if it is no longer than the typed text, as on an exact match,
  // nothing changes.
  const QString match = FCompleter->currentCompletion();
  if (match.size() <= typed.size())
    return;
  FEdit->setText(match);
  // The added part is selected so the next typed character replaces it: "Li" with match "Lieder"
  // selects 4 characters from position 2.
  FEdit->setSelection(static_cast<int>(typed.size()), static_cast<int>(match.size() - typed.size()));
}

// False before Init, when there is no completer yet.
bool TAutoComplete::DropDownVisible() const { return FCompleter && FCompleter->popup()->isVisible(); }

} // namespace winapi
