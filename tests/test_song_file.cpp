#include "song/SongFile.h"

#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "song/SongFileErrors.h"
#include "tests/ErrorOf.h"
#include "tests/GermanLocale.h"
#include "tests/SongFiles.h"
#include "tests/TempDir.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const auto *const kGerman = testing::AddGlobalTestEnvironment(new GermanLocaleEnvironment);

// Makes `folder` a file system of `bytes` bytes, seen by this process only:
// a tmpfs in a mount namespace of its own (a user namespace first when not
// root). False where the system allows neither.
bool MountSmallDisk(const fs::path &folder, std::size_t bytes) {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  const std::string options = "size=" + std::to_string(bytes);
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tabulift-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

} // namespace

class SongFileWriting : public testing::Test {
protected:
  void SetUp() override { std::ofstream(target) << "old content"; }

  TempDir dir;
  fs::path target = dir.path() / "Song.sng";
};

TEST_F(SongFileWriting, AFailingWriteNamesTheFileKeepsTheOldOneAndLeavesNoTemporaryFile) {
  const auto writeWithFileSizeLimit = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::cerr << ErrorOf([&] { WriteFileReplacing(target, std::string(100000, 'x')); });
    std::exit(0);
  };
  EXPECT_EXIT(writeWithFileSizeLimit(), testing::ExitedWithCode(0),
              testing::StrEq("Die Datei '" + target.string() +
                             "' kann nicht geschrieben werden: Die Datei ist zu gro\xC3\x9F."));
  EXPECT_EQ(ReadBytes(target), "old content");
  EXPECT_EQ(FileNames(dir.path()), Names{"Song.sng"});
}

// A real full disk: a tmpfs of 16 KiB in a child process that mounts it for
// itself alone. The child reports the error and what the folder holds then.
TEST(SongFileFullDisk, SaysWhichFileAndWhy) {
  TempDir disk, report;
  const fs::path file = disk.path() / "Lied.sng";
  const pid_t child = fork();
  if (child == 0) {
    if (!MountSmallDisk(disk.path(), 16384))
      _exit(77);
    std::ofstream out(report.path() / "report");
    out << ErrorOf([&] { WriteFileReplacing(file, std::string(100000, 'x')); }) << "\n";
    for (const std::string &name : FileNames(disk.path()))
      out << name << "\n";
    out.close();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "this system lets a test mount no file system of its own";
  EXPECT_EQ(ReadBytes(report.path() / "report"),
            "Die Datei '" + file.string() +
                "' kann nicht geschrieben werden: Auf dem Ger\xC3\xA4t ist kein Speicherplatz mehr verf\xC3\xBCgbar."
                "\n");
}

TEST_F(SongFileWriting, AReadOnlyFileIsNotReplaced) {
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(ErrorOf([&] { WriteFileReplacing(target, "new"); }),
            "Die Datei '" + target.string() + "' kann nicht angelegt werden: Keine Berechtigung.");
  EXPECT_EQ(ReadBytes(target), "old content");
  EXPECT_EQ(FileNames(dir.path()), Names{"Song.sng"});
}

TEST_F(SongFileWriting, ADirectoryOfTheNameIsNotReplaced) {
  fs::remove(target);
  fs::create_directory(target);
  EXPECT_EQ(ErrorOf([&] { WriteFileReplacing(target, "new"); }),
            "Die Datei '" + target.string() + "' kann nicht angelegt werden: Ist ein Verzeichnis.");
  EXPECT_TRUE(fs::is_directory(target));
}

// What stood under the name before has no say in the new file's mode, however
// the file got there: the mode is always that of a new file.
struct ModeCase {
  const char *name;
  mode_t oldMode; // of the old file, or of the link's target; 0: no old file
  bool viaLink;   // the name is a symbolic link to the old file
};

void PrintTo(const ModeCase &c, std::ostream *out) { *out << c.name; }

class SongFileModes : public testing::TestWithParam<ModeCase> {
protected:
  void SetUp() override { FMask = umask(027); }
  void TearDown() override { umask(FMask); }

  mode_t FMask = 0;
};

TEST_P(SongFileModes, AreThoseOfANewFile) {
  TempDir dir, elsewhere;
  const fs::path target = dir.path() / "Song.sng";
  const fs::path old = GetParam().viaLink ? elsewhere.path() / "other" : target;
  if (GetParam().oldMode != 0) {
    std::ofstream(old) << "old content";
    ASSERT_EQ(chmod(old.c_str(), GetParam().oldMode), 0);
  }
  if (GetParam().viaLink)
    fs::create_symlink(old, target);

  WriteFileReplacing(target, "new");
  struct stat written {};
  ASSERT_EQ(lstat(target.c_str(), &written), 0);
  EXPECT_TRUE(S_ISREG(written.st_mode));
  EXPECT_EQ(written.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(FileNames(dir.path()), Names{"Song.sng"});
  if (GetParam().viaLink) {
    struct stat untouched {};
    ASSERT_EQ(stat(old.c_str(), &untouched), 0);
    EXPECT_EQ(ReadBytes(old), "old content");
    EXPECT_EQ(untouched.st_mode & 07777, GetParam().oldMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SongFileModes, testing::Values(
  ModeCase{"NewFile", 0, false},
  ModeCase{"PrivateOldFile", 0600, false},
  ModeCase{"SetuidSetgidOldFile", 06777, false},
  ModeCase{"StickyOldFile", 01666, false},
  ModeCase{"LinkToASetuidFile", 04777, true},
  ModeCase{"LinkToAPrivateFile", 0600, true}),
  [](const auto &info) { return info.param.name; });

// A link to a directory or to nothing is replaced like any other link.
TEST_F(SongFileWriting, ALinkToADirectoryOrToNothingIsReplaced) {
  for (const fs::path &pointsTo : {dir.path() / "folder", dir.path() / "nowhere"}) {
    fs::remove(target);
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(pointsTo, target);
    WriteFileReplacing(target, "new");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  }
}

// A crash can leave the temporary file's name taken; that file is not ours to touch.
TEST_F(SongFileWriting, ATakenTemporaryNameIsPassedOver) {
  const fs::path leftover = dir.path() / (".tabulift-" + std::to_string(getpid()) + ".tmp");
  std::ofstream(leftover) << "leftover";
  WriteFileReplacing(target, "new");
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(ReadBytes(leftover), "leftover");
  EXPECT_EQ(FileNames(dir.path()).size(), 2u);
}

TEST(SongFileFolders, AMissingFolderIsMadeOnlyWhenAsked) {
  TempDir dir;
  const fs::path file = dir.path() / "a" / "b" / "Song.sng";
  EXPECT_EQ(ErrorOf([&] { WriteFileReplacing(file, "x"); }),
            "Die Datei '" + file.string() + "' kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden.");
  EXPECT_FALSE(fs::exists(dir.path() / "a"));
  WriteFileReplacing(file, "x", TMissingFolder::Create);
  EXPECT_EQ(ReadBytes(file), "x");
}

// The temporary files of processes that are gone go; those of running
// processes, this one included, and every other name stay.
TEST(SongFileFolders, TemporaryFilesOfDeadProcessesAreRemoved) {
  const pid_t dead = fork();
  if (dead == 0)
    _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string gone = std::to_string(dead), running = std::to_string(getppid()),
                    self = std::to_string(getpid());
  const Names stay = {".tabulift-" + running + ".tmp", ".tabulift-" + self + "-1.tmp",
                      ".tabulift-" + gone + "-x.tmp", ".tabulift-" + gone + ".tmp.sng",
                      ".tabulift-.tmp", "tabulift-" + gone + ".tmp", "Lied.sng"};
  const Names go = {".tabulift-" + gone + ".tmp", ".tabulift-" + gone + "-2.tmp"};
  TempDir dir;
  for (const Names &names : {stay, go})
    for (const std::string &name : names)
      std::ofstream(dir.path() / name) << "x";

  RemoveDeadTemporaryFiles(dir.path());
  Names expected = stay;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(dir.path()), expected);
  RemoveDeadTemporaryFiles(dir.path() / "missing"); // nothing to do, no error
}
