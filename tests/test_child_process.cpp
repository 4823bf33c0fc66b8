// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "tests/SongFiles.h"
#include "tests/TempDir.h"

namespace {

// Both ways of starting behave alike; they differ only in whose memory the
// child's peak counts from.
class ChildProcess : public testing::TestWithParam<bool> {
protected:
  bool forkedCopy = GetParam();
  TempDir dir;
};

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

} // namespace

TEST_P(ChildProcess, RunsTheProgramWithItsStreamsAndTellsHowItEnded) {
  const std::filesystem::path input = dir.path() / "in", output = dir.path() / "out", error = dir.path() / "err";
  std::ofstream(input) << "von der Eingabe\n";
  TChildSetup streams{input, output, error, {}};
  TChildProcess child({"/bin/sh", "-c", "cat; echo Fehler >&2; exit 3"}, streams, forkedCopy);
  EXPECT_EQ(ExitCode(child.Wait()), 3);
  EXPECT_EQ(ReadBytes(output), "von der Eingabe\n");
  EXPECT_EQ(ReadBytes(error), "Fehler\n");
}

// The child gets the descriptors passed to it under their numbers, and no
// other one of the caller's, close-on-exec or not.
TEST_P(ChildProcess, GetsOnlyTheDescriptorsPassedToIt) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0); // not close-on-exec
  const int kept = dup(ends[1]);
  const std::filesystem::path output = dir.path() / "out";
  TChildProcess child({"/bin/sh", "-c", "echo weitergereicht >&3; ls /proc/self/fd"},
                      {"/dev/null", output, "/dev/null", {{ends[1], 3}}}, forkedCopy);
  close(ends[1]);
  close(kept);
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  char got[64] = {};
  EXPECT_GT(read(ends[0], got, sizeof got - 1), 0);
  close(ends[0]);
  EXPECT_STREQ(got, "weitergereicht\n");
  EXPECT_EQ(ReadBytes(output), "0\n1\n2\n3\n4\n"); // 4: the directory ls reads
}

// A descriptor can stand in for a standard stream; a child of its own
// process group leads it (its process id is the group's).
TEST_P(ChildProcess, AStreamFromADescriptorAndAProcessGroupOfItsOwn) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  TChildProcess child({"/bin/sh", "-c", "echo $$ $(cut -d ' ' -f 5 /proc/$$/stat) >&2"},
                      {"/dev/null", "/dev/null", "/dev/null", {{ends[1], 2}}, true}, forkedCopy);
  close(ends[1]);
  const pid_t id = child.Id();
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  char got[64] = {};
  EXPECT_GT(read(ends[0], got, sizeof got - 1), 0);
  close(ends[0]);
  EXPECT_EQ(std::string(got), std::to_string(id) + " " + std::to_string(id) + "\n");
}

TEST_P(ChildProcess, EndedTellsWithoutWaitingAndWaitThenGivesTheStatus) {
  TChildProcess child({"/bin/sh", "-c", "exit 4"}, {}, forkedCopy);
  while (!child.Ended())
    usleep(1000);
  EXPECT_EQ(ExitCode(child.Wait()), 4);
  EXPECT_EQ(ExitCode(child.Wait()), 4); // and again
}

TEST_P(ChildProcess, AProgramThatCannotRunRaisesWithTheReason) {
  try {
    TChildProcess child({(dir.path() / "missing").string()}, {}, forkedCopy);
    FAIL() << "started";
  } catch (const std::system_error &error) {
    EXPECT_EQ(error.code().value(), ENOENT);
  }
}

TEST_P(ChildProcess, KillEndsAndReapsIt) {
  TChildProcess child({"/bin/sleep", "60"}, {}, forkedCopy);
  const pid_t id = child.Id();
  child.Kill();
  EXPECT_NE(kill(id, 0), 0); // gone, no zombie
  child.Kill();              // nothing once ended
}

INSTANTIATE_TEST_SUITE_P(Starts, ChildProcess, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "ForkedCopy" : "Spawned");
                         });
