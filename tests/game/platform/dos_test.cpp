#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/platform/dos.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test runs in a scratch directory that is the current directory, as the game's is.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(scratch.Path());
  }
  void TearDown() override { std::filesystem::current_path(previousDir); }
  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ScratchFolder scratch{"dos_files"};
  std::filesystem::path previousDir;
};

TEST_F(DosFilesTest, OpenFailuresGiveDosErrorNumbers) {
  WriteFile("plain.dat", "abc");
  std::filesystem::create_directory("sub");
  // Files that are no regular files: opening one must neither wait for a writer nor read forever.
  ASSERT_EQ(mkfifo("pipe.dat", 0666), 0);
  std::filesystem::create_symlink("/dev/zero", "zero.dat");
  struct Case {
    const char* name;
    DosAccess access;
    uint16_t error;
  };
  const Case cases[] = {
      {"missing.dat", DosAccess::Read, 2},
      {"sub/missing.dat", DosAccess::ReadWrite, 2},
      {"nodir/x.dat", DosAccess::Read, 3},
      {"plain.dat/x.dat", DosAccess::Read, 3},
      {"sub", DosAccess::Read, 5},
      {"sub", DosAccess::ReadWrite, 5},
      {"", DosAccess::Read, 2},
      {"pipe.dat", DosAccess::Read, 5},
      {"pipe.dat", DosAccess::ReadWrite, 5},
      {"PIPE.DAT", DosAccess::Read, 5},
      {"zero.dat", DosAccess::Read, 5},
      {"plain.dat", DosAccess::ReadWrite, 0},
  };
  alarm(10);  // a FIFO that blocks the open ends the test program rather than hanging it
  for (const Case& c : cases) {
    DosFile file;
    EXPECT_EQ(DosOpen(c.name, c.access, file), c.error) << c.name;
    if (c.error == 0) {
      EXPECT_EQ(DosClose(file), 0);
    } else {
      EXPECT_EQ(file.fd, -1) << c.name;
    }
  }
  DosFile file;
  EXPECT_EQ(DosCreate("nodir/new.dat", file), 3);
  EXPECT_EQ(DosCreate("sub", file), 5);
  EXPECT_EQ(DosCreate("pipe.dat", file), 5);
  alarm(0);
  EXPECT_FALSE(std::filesystem::exists("nodir"));
}

// Without write permission a file is read-only as under DOS, for root too.
TEST_F(DosFilesTest, ReadOnlyFileRefusesEveryWrite) {
  WriteFile("locked.dat", "\x01\x05");
  WriteFile("other.dat", "x");
  chmod("locked.dat", 0444);
  DosFile file;
  EXPECT_EQ(DosOpen("locked.dat", DosAccess::ReadWrite, file), 5);
  EXPECT_EQ(DosCreate("locked.dat", file), 5);
  EXPECT_EQ(DosErase("locked.dat"), 5);
  EXPECT_EQ(DosReplace("other.dat", "locked.dat"), 5);
  EXPECT_EQ(ReadFile("locked.dat"), "\x01\x05");
  ASSERT_EQ(DosOpen("locked.dat", DosAccess::Read, file), 0);
  EXPECT_EQ(DosClose(file), 0);
}

TEST_F(DosFilesTest, ShortReadIsDiskReadError) {
  WriteFile("short.dat", std::string("\x01\x05", 2));
  DosFile file;
  ASSERT_EQ(DosOpen("short.dat", DosAccess::ReadWrite, file), 0);
  uint32_t size = 0;
  EXPECT_EQ(DosFileSize(file, size), 0);
  EXPECT_EQ(size, 2u);
  uint8_t record[3] = {};
  EXPECT_EQ(DosRead(file, record, 3), 100);
  EXPECT_EQ(DosClose(file), 0);
  EXPECT_EQ(DosRead(file, record, 1), 6);  // closed
  EXPECT_EQ(DosClose(file), 6);
}

TEST_F(DosFilesTest, CreateWriteReplaceAndErase) {
  WriteFile("target.dat", "old contents");
  DosFile file;
  ASSERT_EQ(DosCreate("target.new", file), 0);
  const uint8_t record[3] = {0x01, 0x05, 0x00};
  EXPECT_EQ(DosWrite(file, record, 3), 0);
  EXPECT_EQ(DosClose(file), 0);
  EXPECT_EQ(DosReplace("target.new", "target.dat"), 0);
  EXPECT_EQ(ReadFile("target.dat"), std::string("\x01\x05\x00", 3));
  EXPECT_FALSE(std::filesystem::exists("target.new"));

  EXPECT_EQ(DosReplace("gone.dat", "target.dat"), 2);
  EXPECT_EQ(DosReplace("target.dat", "nodir/target.dat"), 3);
  EXPECT_EQ(ReadFile("target.dat").size(), 3u);
  EXPECT_EQ(DosErase("target.dat"), 0);
  EXPECT_EQ(DosErase("target.dat"), 2);
  EXPECT_EQ(DosErase("nodir/target.dat"), 3);
}

// Temporaries are new files of their own beside their target; DOS's rename never replaces.
TEST_F(DosFilesTest, TemporariesAreUniqueAndRenameKeepsAnExistingFile) {
  std::filesystem::create_directory("sub");
  DosFile first;
  DosFile second;
  std::string firstName;
  std::string secondName;
  ASSERT_EQ(DosCreateTemp("sub/target.dat", firstName, first), 0);
  ASSERT_EQ(DosCreateTemp("sub/target.dat", secondName, second), 0);
  EXPECT_NE(firstName, secondName);
  EXPECT_EQ(firstName.rfind("sub/target-", 0), 0u) << firstName;
  const uint8_t record[3] = {1, 2, 3};
  EXPECT_EQ(DosWrite(first, record, 3), 0);
  EXPECT_EQ(DosClose(first), 0);
  EXPECT_EQ(DosClose(second), 0);

  EXPECT_EQ(DosRename(firstName, "sub/target.dat"), 0);
  EXPECT_EQ(DosRename(secondName, "sub/target.dat"), 80);
  EXPECT_EQ(DosRename(secondName, "sub/TARGET.DAT"), 80);
  EXPECT_EQ(ReadFile("sub/target.dat"), "\x01\x02\x03");
  EXPECT_TRUE(std::filesystem::exists(secondName));

  // In place: bytes at an offset in one write, then the rest cut off.
  DosFile file;
  ASSERT_EQ(DosOpen("sub/target.dat", DosAccess::ReadWrite, file), 0);
  const uint8_t patch[1] = {9};
  EXPECT_EQ(DosWriteAt(file, 1, patch, 1), 0);
  EXPECT_EQ(DosTruncate(file, 2), 0);
  EXPECT_EQ(DosClose(file), 0);
  EXPECT_EQ(ReadFile("sub/target.dat"), "\x01\x09");

  chmod("sub", 0555);  // no write bit: no new file there, for root too
  std::string name;
  EXPECT_EQ(DosCreateTemp("sub/target.dat", name, file), 5);
  chmod("sub", 0755);
}

// A temporary a killed game left goes the next time a temporary is made beside the same file,
// unless a live game holds the folder; names of another shape stay.
TEST_F(DosFilesTest, LeftoverTemporariesGoWhenNoGameHoldsTheFolder) {
  std::filesystem::create_directory("busy");
  for (const char* name : {"zorvadek-k1ll3d.new", "zorvadek-old.new", "other-abc123.new",
                           "busy/zorvadek-k1ll3d.new"}) {
    WriteFile(name, "\x01");
  }
  // Another open of the folder with a shared lock stands for a live game saving there.
  const int writer = open("busy", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_SH), 0);
  for (const char* beside : {"zorvadek.dat", "busy/zorvadek.dat"}) {
    DosFile file;
    std::string name;
    ASSERT_EQ(DosCreateTemp(beside, name, file), 0);
    EXPECT_EQ(DosClose(file), 0);
    EXPECT_EQ(DosErase(name), 0);
  }
  close(writer);
  EXPECT_FALSE(std::filesystem::exists("zorvadek-k1ll3d.new"));
  EXPECT_TRUE(std::filesystem::exists("zorvadek-old.new"));
  EXPECT_TRUE(std::filesystem::exists("other-abc123.new"));
  EXPECT_TRUE(std::filesystem::exists("busy/zorvadek-k1ll3d.new"));
}

// The open for writing in place takes the file's one name only: a link to it, or a file with a
// second name, is refused and left as it was.
TEST_F(DosFilesTest, SoleNameOpenRefusesLinksAndSharedFiles) {
  WriteFile("own.dat", "abc");
  WriteFile("shared.dat", "abc");
  WriteFile("outside.dat", "abcdef");
  std::filesystem::create_hard_link("shared.dat", "second.dat");
  std::filesystem::create_symlink("outside.dat", "link.dat");
  std::filesystem::create_symlink("missing.dat", "dangling.dat");
  DosFile file;
  EXPECT_EQ(DosOpenSoleName("own.dat", file), 0);
  EXPECT_EQ(DosClose(file), 0);
  for (const char* name : {"shared.dat", "second.dat", "link.dat", "dangling.dat"}) {
    EXPECT_EQ(DosOpenSoleName(name, file), 5) << name;
    EXPECT_EQ(file.fd, -1) << name;
  }
  EXPECT_EQ(DosOpenSoleName("missing.dat", file), 2);
  EXPECT_EQ(ReadFile("outside.dat"), "abcdef");
  EXPECT_EQ(ReadFile("shared.dat"), "abc");
}

// TERM waits while any hold lives, nested ones included, and ends the program once the last ends.
TEST(BreaksHeldDeathTest, TermWaitsUntilTheLastHoldEnds) {
  EXPECT_EXIT(
      {
        {
          const BreaksHeld outer;
          {
            const BreaksHeld inner;
            raise(SIGTERM);
          }
          std::fputs("held\n", stderr);
        }
        std::fputs("not reached\n", stderr);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "^held\n$");
}

// Names are found without regard to case, as DOS found them; a new file keeps the name as given.
TEST_F(DosFilesTest, NamesAreFoundWithoutRegardToCase) {
  WriteFile("CASE.IMA", "picture");
  DosFile file;
  ASSERT_EQ(DosOpen("case.ima", DosAccess::Read, file), 0);
  uint32_t size = 0;
  EXPECT_EQ(DosFileSize(file, size), 0);
  EXPECT_EQ(size, 7u);
  DosClose(file);

  ASSERT_EQ(DosCreate("Case.Ima", file), 0);
  DosClose(file);
  EXPECT_EQ(ReadFile("CASE.IMA"), "");
  EXPECT_FALSE(std::filesystem::exists("Case.Ima"));

  ASSERT_EQ(DosCreate("fresh.dat", file), 0);
  DosClose(file);
  EXPECT_TRUE(std::filesystem::exists("fresh.dat"));
  EXPECT_EQ(DosErase("FRESH.DAT"), 0);
  EXPECT_FALSE(std::filesystem::exists("fresh.dat"));
}

TEST_F(DosFilesTest, ReadOnlyOpenRefusesWrites) {
  WriteFile("plain.dat", "abc");
  DosFile file;
  ASSERT_EQ(DosOpen("plain.dat", DosAccess::Read, file), 0);
  EXPECT_EQ(DosWrite(file, "xyz", 3), 6);  // not open for writing
  DosClose(file);
  EXPECT_EQ(ReadFile("plain.dat"), "abc");
}

}  // namespace
