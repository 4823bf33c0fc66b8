// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' errors in messages: the errno text the Linux build gives, then the
// call that failed, Windows' number and the system's text, so that an error
// outside the errno list ("Eingabe-/Ausgabefehler") still tells its cause.
#include "util/ErrorText.h"

#include <windows.h>

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

struct Win32Case {
  const char *Name;
  unsigned long Error;
  const char *Call;
  int Errno;
};

class Win32Errors : public testing::TestWithParam<Win32Case> {};

TEST_P(Win32Errors, NameTheCallTheNumberAndTheSystemsText) {
  const Win32Case &c = GetParam();
  try {
    RaiseWin32Error(c.Call, c.Error);
    FAIL() << "nothing raised";
  } catch (const std::system_error &error) {
    const std::string prefix =
        ErrorText(c.Errno) + "; " + c.Call + ": Windows-Fehler " + std::to_string(c.Error) + " (";
    const std::string text = ErrorText(error);
    EXPECT_THAT(text, testing::StartsWith(prefix));
    EXPECT_THAT(text, testing::EndsWith(")"));
    EXPECT_GT(text.size(), prefix.size() + 1) << "the system's text is missing";
    // Code that asks for the errno value still finds it.
    EXPECT_EQ(error.code(), std::error_condition(c.Errno, std::generic_category()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32Errors,
    testing::Values(Win32Case{"FileNotFound", ERROR_FILE_NOT_FOUND, "CreateProcessW", ENOENT},
                    Win32Case{"AccessDenied", ERROR_ACCESS_DENIED, "CreateFileW", EACCES},
                    // Outside the errno list: only Windows' number tells what happened.
                    Win32Case{"CommitmentLimit", ERROR_COMMITMENT_LIMIT, "CreateProcessW", EIO},
                    Win32Case{"PipeBusy", ERROR_PIPE_BUSY, "CreateNamedPipe", EIO}),
    [](const testing::TestParamInfo<Win32Case> &info) { return info.param.Name; });

TEST(Win32Errors, OtherErrorsKeepTheirErrnoText) {
  EXPECT_EQ(ErrorText(std::system_error(ENOSPC, std::generic_category())), ErrorText(ENOSPC));
}

} // namespace
