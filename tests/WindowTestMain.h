#pragma once

#include <QStringList>

// The messages of errors that ended a handler of the window.
QStringList &ShownErrors();
