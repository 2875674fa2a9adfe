/*
 * Lays out files and links in host directories that stand for drives A and C, then reaches them by
 * DOS paths through MapDosPath, OpenFile and the dos calls. The results are checked from both
 * sides: the status or error the DOS caller sees, and what really exists on the host afterwards.
 * The second check matters most where a path tries to leave its drive, since a refusal must also
 * leave nothing behind.
 */
#include <unistd.h>

#include <cstring>

#include "tests/win16/scratch_drives.h"
#include "win16/include/dos_runtime.h"
#include "win16/include/kernel.h"

namespace {

using DrivePaths = ScratchDrives;

TEST_F(DrivePaths, NamesAreFoundWithoutRegardToCaseAndCreatedInUpperCase) {
  std::filesystem::create_directories(driveA + "/Disk1");
  WriteFile(driveA + "/Disk1/setup.ini", "x");
  MappedPath found = MapDosPath("a:\\DISK1\\SETUP.INI");
  EXPECT_EQ(found.status, PathStatus::Found);
  // The host path keeps the case found on disk, "Disk1/setup.ini", while the DOS path comes back
  // in capitals.
  EXPECT_EQ(found.hostPath, std::filesystem::canonical(driveA) / "Disk1/setup.ini");
  EXPECT_EQ(found.dosPath, "A:\\DISK1\\SETUP.INI");

  OFSTRUCT info;
  HFILE file = OpenFile("C:\\Readme.txt", &info, OF_CREATE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "hello", 5), 5u);
  _lclose(file);
  EXPECT_EQ(ReadFile(driveC + "/README.TXT"), "hello");
  EXPECT_STREQ(info.szPathName, "C:\\README.TXT");

  // A missing directory and a missing drive give the same status, unlike a file missing from a
  // directory that exists.
  EXPECT_EQ(MapDosPath("A:\\NODIR\\FILE").status, PathStatus::ParentMissing);
  EXPECT_EQ(MapDosPath("Q:\\FILE").status, PathStatus::ParentMissing);
}

// Names in the Windows character set become UTF-8 host names (an LZ file's stored letter 0xFF
// among them); a name a disk holds byte for byte as DOS wrote it is still found.
TEST_F(DrivePaths, WindowsCharactersInNamesBecomeUtf8OnTheHost) {
  OFSTRUCT info;
  // 0xC9 and 0xFF are U+00C9 and U+00FF in the Windows character set; as UTF-8 each takes two
  // bytes, 0xC9 becoming C3 89.
  HFILE file = OpenFile("C:\\CAF\xC9.TX\xFF", &info, OF_CREATE);
  ASSERT_NE(file, HFILE_ERROR);
  _lclose(file);
  EXPECT_TRUE(std::filesystem::exists(driveC + "/CAF\u00C9.TX\u00FF"));
  EXPECT_EQ(MapDosPath("C:\\CAF\xC9.TX\xFF").status, PathStatus::Found);

  // A lone 0xE9 before a dot is not valid UTF-8, so this name can't match in converted form and
  // has to be found by its raw bytes.
  WriteFile(driveA + "/OLD\xE9.TXT", "raw");
  MappedPath raw = MapDosPath("A:\\OLD\xE9.TXT");
  EXPECT_EQ(raw.status, PathStatus::Found);
  EXPECT_EQ(ReadFile(raw.hostPath), "raw");
}

TEST_F(DrivePaths, NothingLeavesItsDrive) {
  std::filesystem::create_directories(root + "/outside");
  WriteFile(root + "/outside/secret", "s");
  std::filesystem::create_directories(driveC + "/GAMES");
  // LINK and DANGLING lead out of drive C, the second to a file that doesn't exist yet; WINLINK
  // stays inside it and must keep working.
  std::filesystem::create_directory_symlink(root + "/outside", driveC + "/GAMES/LINK");
  std::filesystem::create_symlink(root + "/outside/new", driveC + "/DANGLING");
  std::filesystem::create_directory_symlink(driveC + "/WINDOWS", driveC + "/WINLINK");

  EXPECT_EQ(MapDosPath("C:\\..\\outside\\secret").status, PathStatus::Refused);
  EXPECT_EQ(MapDosPath("C:\\GAMES\\..\\..\\a").status, PathStatus::Refused);
  EXPECT_EQ(MapDosPath("C:\\GAMES\\LINK\\secret").status, PathStatus::Refused);
  EXPECT_EQ(MapDosPath("C:\\DANGLING").status, PathStatus::Refused);
  // Going up is allowed as long as the path stays within the drive: this one climbs from GAMES to
  // the root and no further.
  EXPECT_EQ(MapDosPath("C:\\GAMES\\..\\WINDOWS").status, PathStatus::Found);
  EXPECT_EQ(MapDosPath("C:\\WINLINK\\SYSTEM").status, PathStatus::Found);

  OFSTRUCT info;
  // Creating through a dangling link would make its target, so the host is checked for outside/new
  // as well as the error code.
  EXPECT_EQ(OpenFile("C:\\DANGLING", &info, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, kDosErrorAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(root + "/outside/new"));
  EXPECT_EQ(OpenFile("C:\\GAMES\\LINK\\secret", &info, OF_READ), HFILE_ERROR);
  EXPECT_EQ(dos::mkdir("C:\\GAMES\\LINK\\NEW"), -1);
  EXPECT_EQ(dos::errnoValue, dos::kEacces);
  EXPECT_FALSE(std::filesystem::exists(root + "/outside/NEW"));
}

TEST_F(DrivePaths, WindowsDirectoriesModuleNameAndDiskChange) {
  char buffer[131];
  EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
  EXPECT_TRUE(std::filesystem::is_directory(driveC + "/WINDOWS/SYSTEM"));
  // With enough room the result is the length without the NUL, 17 here; with too little it is the
  // size needed, 17 + 1 = 18.
  EXPECT_EQ(GetSystemDirectory(buffer, 5), 18u);

  GetModuleFileName(nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "A:\\WIN16_TESTS");

  std::filesystem::create_directories(root + "/disk2");
  WriteFile(root + "/disk2/game.ex_", "x");
  EXPECT_EQ(dos::access("A:\\GAME.EX_", 0), -1);
  // The script command changes which host folder drive A shows, so the same DOS path goes from
  // missing to found.
  EXPECT_TRUE(Win16HandleScriptCommand("disk", root + "/disk2"));
  EXPECT_EQ(dos::access("A:\\GAME.EX_", 0), 0);
  EXPECT_FALSE(Win16HandleScriptCommand("press", "OK"));
}

// A WINDOWS that is a link out of drive C gets nothing made through it, and what lies under it
// is refused like any path that leaves its drive.
TEST_F(DrivePaths, AWindowsDirectoryLinkedOutOfTheDriveIsRefused) {
  std::filesystem::create_directories(root + "/outside");
  std::filesystem::create_directory_symlink(root + "/outside", driveC + "/WINDOWS");
  char buffer[131];
  // The directory's name is still reported in full, though nothing may be made through the link.
  EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17u);
  EXPECT_TRUE(std::filesystem::is_empty(root + "/outside"));
  EXPECT_EQ(MapDosPath("C:\\WINDOWS\\SYSTEM\\CARDS.DLL").status, PathStatus::Refused);
  // creattemp adds the file name to the folder in this buffer, which therefore needs room beyond
  // the text.
  char temporary[128] = "C:\\WINDOWS\\SYSTEM\\";
  EXPECT_EQ(dos::creattemp(temporary, 0), -1);
  EXPECT_TRUE(std::filesystem::is_empty(root + "/outside"));
}

TEST_F(DrivePaths, ChdirMovesTheDrivesCurrentDirectory) {
  std::filesystem::create_directories(driveC + "/GAMES");
  WriteFile(driveC + "/GAMES/ONE.TXT", "1");
  EXPECT_EQ(dos::chdir("C:\\GAMES"), 0);
  // Without a backslash after the colon the name is relative to drive C's current directory, now
  // GAMES.
  EXPECT_EQ(MapDosPath("C:ONE.TXT").status, PathStatus::Found);
  EXPECT_EQ(dos::chdir("C:\\NOWHERE"), -1);
  EXPECT_EQ(dos::chdir("C:\\GAMES\\ONE.TXT"), -1);
  EXPECT_EQ(dos::chdir("A:\\"), 0);
  // Drive C still stands at GAMES: neither the two failed calls nor the move to drive A changed
  // it.
  EXPECT_EQ(MapDosPath("C:ONE.TXT").status, PathStatus::Found);
}

}  // namespace
