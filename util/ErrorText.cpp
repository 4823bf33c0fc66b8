// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of ErrorText.h.
#include "util/ErrorText.h"

#include <system_error>

std::string ErrorText(int error) { return std::system_category().message(error); }

std::string ErrorText(const std::system_error &error) { return ErrorText(error.code().value()); }
