// SPDX-License-Identifier: GPL-3.0-or-later
#include "ado/ReaderProcess.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ado/DB.h"
#include "tests/OnThisSystem.h"
#include "util/ErrorText.h"

using namespace std::chrono_literals;

namespace {

// The reader program of the tests: its jobs misbehave as libmdb can.
const std::filesystem::path kJobs = TABULIFT_READER_JOBS;

TReaderLimits Limits(std::chrono::milliseconds cpu = 30s, std::chrono::milliseconds wait = 60s) {
  TReaderLimits limits;
  limits.Memory = std::size_t{256} << 20;
  limits.Cpu = cpu;
  limits.Wait = wait;
  return limits;
}

std::string ErrorOf(TReaderProcess &reader) {
  try {
    while (reader.Receive()) {
    }
  } catch (const EDatabaseError &error) {
    return error.what();
  }
  return "(no error)";
}

} // namespace

TEST(ReaderProcess, DeliversTheMessagesInOrderThenEnds) {
  TReaderProcess reader("Test", {"messages"}, Limits(), kJobs);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(reader.Receive(), (TReaderMessage{std::to_string(i), std::string("a\0b", 3), ""}));
  EXPECT_EQ(reader.Receive(), TReaderMessage{std::string(10'000'000, 'x')});
  EXPECT_EQ(reader.Receive(), TReaderMessage{});
  EXPECT_EQ(reader.Receive(), std::nullopt);
  EXPECT_EQ(reader.Receive(), std::nullopt);
}

TEST(ReaderProcess, TheJobsOwnErrorArrivesAsItStands) {
  TReaderProcess reader("Test", {"error"}, Limits(), kJobs);
  EXPECT_EQ(reader.Receive(), TReaderMessage{"first"});
  EXPECT_EQ(ErrorOf(reader), "Nicht erkanntes Datenbankformat '/x.mdb'.");
  EXPECT_EQ(ErrorOf(reader), "Nicht erkanntes Datenbankformat '/x.mdb'."); // and again on every later call
}

struct FailureCase {
  const char *job;
  std::string error;
  TReaderLimits limits = Limits(); // all but the hangs end by themselves
};

void PrintTo(const FailureCase &c, std::ostream *out) { *out << c.job; }

class ReaderFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ReaderFailure, EndsInAnErrorNamingTheSubject) {
  TReaderProcess reader("Die Datei '/songs/lieder.mdb'", {GetParam().job}, GetParam().limits, kJobs);
  EXPECT_EQ(reader.Receive(), TReaderMessage{"a row"});
  EXPECT_EQ(ErrorOf(reader), "Die Datei '/songs/lieder.mdb' kann nicht gelesen werden: " + GetParam().error +
                                 ". Die Datei ist vermutlich beschädigt.");
}

std::vector<FailureCase> FailureCases() {
  std::vector<FailureCase> cases{
      FailureCase{"crash", "das Leseprogramm ist abgestürzt (" + kMemoryFaultText + ")"},
      FailureCase{"abort", kAbortIsACrash ? "das Leseprogramm ist abgestürzt (Aborted)"
                                          : "das Leseprogramm ist gescheitert (Exit-Status 3)"},
      // the last resort, for a reader that waits for ever
      FailureCase{"wait-for-ever", "das Leseprogramm hat 1 Sekunde lang nichts geliefert", Limits(2s, 1s)}};
  if (kReadersProcessorTimeKnown)
    cases.push_back(
        FailureCase{"busy", "das Leseprogramm hat 300 ms Rechenzeit verbraucht, ohne voranzukommen", Limits(300ms)});
  // the memory cap turns a loop that allocates into a failure
  if (kMemoryCapHolds)
    cases.push_back(FailureCase{"allocate", "dem Leseprogramm ging der Speicher aus"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderFailure, testing::ValuesIn(FailureCases()),
    [](const testing::TestParamInfo<FailureCase> &info) {
      std::string name = info.param.job;
      std::erase(name, '-');
      return name;
    });

// A slow disk is not damage: a reader that waits, using no processor time,
// far longer than the processor time a hang may use, still delivers. The
// limit leaves room for a program's start, which under wine and a busy
// machine takes some 200 ms of processor time before the first message.
TEST(ReaderProcess, AReaderStalledInIOIsNotStopped) {
  TReaderProcess reader("Test", {"wait", "2500"}, Limits(1s), kJobs);
  EXPECT_EQ(reader.Receive(), TReaderMessage{"a row"});
  EXPECT_EQ(reader.Receive(), TReaderMessage{"the rest"});
  EXPECT_EQ(reader.Receive(), std::nullopt);
}

TEST(ReaderProcess, AReaderStoppedEarlyLeavesNoProcess) {
  long long child = 0;
  {
    TReaderProcess reader("Test", {"pid"}, Limits(), kJobs);
    EXPECT_EQ(reader.Receive(), TReaderMessage{"a row"});
    child = std::stoll(reader.Receive()->front());
    EXPECT_TRUE(ProcessExists(child));
  }
  EXPECT_FALSE(ProcessExists(child)); // killed and reaped, no zombie
}

// A reader started later must not keep an earlier one's pipe open: the
// earlier one's crash still shows at once, not as a hang after the limits.
TEST(ReaderProcess, ReadersDoNotHoldEachOthersPipes) {
  TReaderProcess crashing("Die erste", {"crash-later"}, Limits(), kJobs);
  EXPECT_EQ(crashing.Receive(), TReaderMessage{"a row"});
  TReaderProcess waiting("Die zweite", {"wait-for-ever"}, Limits(), kJobs);
  EXPECT_EQ(ErrorOf(crashing), "Die erste kann nicht gelesen werden: das Leseprogramm ist abgestürzt (" +
                                   kMemoryFaultText + "). Die Datei ist vermutlich beschädigt.");
}

TEST(ReaderProcess, AMissingReaderProgramIsNamed) {
  try {
    TReaderProcess reader("Die Datei '/x.mdb'", {"tables", "/x.mdb"}, Limits(), "/nowhere/tabulift-reader");
    FAIL() << "started";
  } catch (const EDatabaseError &error) {
    // Windows adds the call that failed and its own error (test_error_text_windows).
    EXPECT_THAT(std::string(error.what()),
                testing::AllOf(testing::StartsWith("Die Datei '/x.mdb' kann nicht gelesen werden: das Leseprogramm "
                                                   "'/nowhere/tabulift-reader' startet nicht (" +
                                                   ErrorText(ENOENT)),
                               testing::EndsWith(").")));
  }
}

// The programs find the reader beside themselves; so do the tests, built into the same folder.
TEST(ReaderProcess, TheReaderProgramIsBesideTheRunningProgram) {
  EXPECT_TRUE(std::filesystem::equivalent(ReaderProgram().parent_path(), kJobs.parent_path()));
  EXPECT_TRUE(std::filesystem::exists(ReaderProgram()));
}
