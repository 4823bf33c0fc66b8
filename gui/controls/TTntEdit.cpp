// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TTntEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QVariant>

TTntEdit::TTntEdit(QWidget *parent) : QLineEdit(parent) {}

// Creating the window here means that a caller of Handle() always gets an edit whose CreateWnd has
// run, or sees its exception.
QWidget *TTntEdit::Handle() {
  HandleNeeded();
  return this;
}

void TTntEdit::HandleNeeded() {
  if (!FHandleAllocated)
    CreateWnd();
}

void TTntEdit::RecreateWnd() {
  if (!FHandleAllocated)
    return;
  // Destroy comes first, so overrides release what they bound before binding to the new window.
  DestroyWnd();
  CreateWnd();
}

bool TTntEdit::IsDesigning() const {
  // The marker counts on the edit or on any ancestor.
  for (const QWidget *w = this; w; w = w->parentWidget())
    if (w->property(DesigningProperty).toBool())
      return true;
  return false;
}

// Only the flag; overrides bind and release their real resources around it.
void TTntEdit::CreateWnd() { FHandleAllocated = true; }

void TTntEdit::DestroyWnd() { FHandleAllocated = false; }

void TTntEdit::DoExit() { emit OnExit(); }

void TTntEdit::KeyDown(int key, Qt::KeyboardModifiers shift) { emit OnKeyDown(key, shift); }

void TTntEdit::showEvent(QShowEvent *event) {
  QLineEdit::showEvent(event);
  // The base shows the widget first; HandleNeeded then creates the window only on the first show,
  // as later shows find the flag already set.
  HandleNeeded();
}

void TTntEdit::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  // Switching to another application or opening a menu or drop-down leaves
  // the edit the focused control of its window: that is no exit.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    DoExit();
}

void TTntEdit::keyPressEvent(QKeyEvent *event) {
  // KeyDown runs before the base, so hooks see the key before the edit changes its text.
  KeyDown(event->key(), event->modifiers());
  QLineEdit::keyPressEvent(event);
}
