// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors that reach the edge of Qt's event handling where no handler of the
// window catches them (an event handler, a model asked while painting) end
// what they interrupted there; the user sees their message once the event
// loop is free. A message already waiting is not shown again, so that a
// failure at every repaint does not pile up boxes.

#include <QString>
#include <functional>

void ReportError(const QString &message);

// The message of an error that tells nothing of itself (no std::exception).
QString UnknownErrorText();

// Where reported messages are shown: a message box unless set (tests set
// their own); an empty display puts the message box back.
void SetErrorDisplay(std::function<void(const QString &)> display);
