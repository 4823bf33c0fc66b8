// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX side of ErrorText.h.
#include "util/ErrorText.h"

#include <cerrno>
#include <clocale>
#include <system_error>

std::string ErrorText(int error) { return std::system_category().message(error); }

std::string ErrorText(const std::system_error &error) { return ErrorText(error.code().value()); }

// The texts' language, and the character set they are given in. The
// translations are loaded at once: a text asked for once the process has no
// file left to open (EMFILE) would come untranslated.
void UseUsersLanguageForErrorTexts() {
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  ErrorText(EMFILE);
}
