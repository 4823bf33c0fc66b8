// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's reason for an error (an errno value) in the user's words: on
// POSIX the C library's text in the locale's language; on Windows, whose C
// library knows only English, German texts as the Linux build gives them.

#include <string>

std::string ErrorText(int error);

// For a program that does not take the user's locale as a whole (a reader
// process, whose numbers must stay those of the C locale): ErrorText in the
// user's language from here on. Nothing to do on Windows.
void UseUsersLanguageForErrorTexts();

#ifdef _WIN32
// A Win32 error as the errno value the POSIX side would meet.
int ErrnoOfWin32(unsigned long win32Error);
#endif
