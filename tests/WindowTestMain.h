// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The messages of errors that ended a handler of the window.
QStringList &ShownErrors();
