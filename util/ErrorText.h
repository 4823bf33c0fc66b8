// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's reason for an error (an errno value) in the user's words: on
// POSIX the C library's text in the locale's language; on Windows, whose C
// library knows only English, German texts as the Linux build gives them.

#include <string>
#include <system_error>

std::string ErrorText(int error);
// A failed system call's error: the errno text; on Windows, for an error
// raised by RaiseWin32Error, followed by the call that failed, Windows' number
// for the error and the system's own text, so that no cause is lost.
std::string ErrorText(const std::system_error &error);

// For a program that does not take the user's locale as a whole (a reader
// process, whose numbers must stay those of the C locale): ErrorText in the
// user's language from here on. Nothing to do on Windows.
void UseUsersLanguageForErrorTexts();

#ifdef _WIN32
// A Win32 error as the errno value the POSIX side would meet.
int ErrnoOfWin32(unsigned long win32Error);
// Raises the Win32 error as a std::system_error that names the call (its
// code compares equal to the errno value of ErrnoOfWin32).
[[noreturn]] void RaiseWin32Error(const char *call, unsigned long win32Error);
#endif
