#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <set>

#include "tests/win16/scratch_drives.h"
#include "win16/include/dos_runtime.h"
#include "win16/include/kernel.h"

namespace {

using RuntimeFiles = ScratchDrives;

TEST_F(RuntimeFiles, MkdirAnswersAsDosDid) {
  std::filesystem::create_directories(driveC + "/GAMES");
  struct Case {
    const char* path;
    int result;
    int errnoValue;
  } cases[] = {
      {"C:\\GAMES\\POKER", 0, 0},
      {"C:\\games\\poker", -1, dos::kEacces},     // exists already
      {"C:\\NOPARENT\\POKER", -1, dos::kEnoent},  // only the last level is made
      {"C:\\", -1, dos::kEacces},
      {"Q:\\GAMES", -1, dos::kEnoent},  // no such drive
      {"C:\\..\\ESCAPE", -1, dos::kEacces},
      {"", -1, dos::kEnoent},    // names nothing: not the current directory
      {"C:", -1, dos::kEacces},  // the drive's current directory, which exists
  };
  for (const Case& c : cases) {
    dos::errnoValue = 0;
    EXPECT_EQ(dos::mkdir(c.path), c.result) << c.path;
    EXPECT_EQ(dos::errnoValue, c.errnoValue) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(driveC + "/GAMES/POKER"));
  EXPECT_FALSE(std::filesystem::exists(root + "/ESCAPE"));
  EXPECT_EQ(dos::access("C:\\GAMES\\POKER", 0), 0);
  EXPECT_EQ(dos::access("C:\\GAMES\\NONE", 0), -1);
  dos::errnoValue = 0;
  EXPECT_EQ(dos::chdir(""), -1);
  EXPECT_EQ(dos::access("", 0), -1);
  EXPECT_EQ(dos::errnoValue, dos::kEnoent);
  EXPECT_EQ(dos::access("C:", 0), 0);
}

// Names as DOS reads them: trailing blanks and dots dropped, a blank or a reserved character
// inside refused (mkdir's ENOENT, which the destination dialog shows as "No such directory").
TEST_F(RuntimeFiles, NamesAreReadAsDosReadsThem) {
  struct Case {
    const char* path;
    int result;
    const char* made;  // the directory made, under drive C
  } cases[] = {
      {"C:\\GAMES. ", 0, "GAMES"},        {"C:\\GAMES\\SUB.. ", 0, "GAMES/SUB"},
      {"C:\\MY GAMES", -1, nullptr},      {"C:\\ LEAD", -1, nullptr},
      {"C:\\A*B", -1, nullptr},           {"C:\\A+B", -1, nullptr},
      {"C:\\ONE.TWO.THREE", -1, nullptr}, {"C:\\...", -1, nullptr},
      {"C:\\TAB\tIN", -1, nullptr},       {"C:\\MY GAMES\\SUB", -1, nullptr},
  };
  for (const Case& c : cases) {
    dos::errnoValue = 0;
    EXPECT_EQ(dos::mkdir(c.path), c.result) << c.path;
    if (c.result != 0) {
      EXPECT_EQ(dos::errnoValue, dos::kEnoent) << c.path;
    }
    if (c.made) {
      EXPECT_TRUE(std::filesystem::is_directory(driveC + "/" + c.made)) << c.path;
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(driveC),
                          std::filesystem::directory_iterator()),
            2);  // GAMES and WINDOWS
  EXPECT_EQ(dos::access("C:\\GAMES.", 0), 0);
  OFSTRUCT info;
  EXPECT_EQ(OpenFile("C:\\MY GAMES\\GAME.EXE", &info, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, kDosErrorPathNotFound);
  EXPECT_EQ(OpenFile("Q:\\ANY\\GAME.EXE", &info, OF_PARSE), 0);  // only the name is looked at
  EXPECT_STREQ(info.szPathName, "Q:\\ANY\\GAME.EXE");
  EXPECT_EQ(OpenFile("C:\\GAME?.EXE", &info, OF_PARSE), HFILE_ERROR);
}

// A temporary gets a name of its own, made exclusively beside its destination: an existing file
// of any name, or a link planted where it might go, is never opened, followed or emptied.
TEST_F(RuntimeFiles, TemporariesAreNewFilesOfTheirOwn) {
  std::filesystem::create_directories(driveC + "/GAMES");
  WriteFile(driveC + "/GAMES/A.$$$", "unrelated");
  WriteFile(root + "/victim", "keep");
  std::filesystem::create_symlink(root + "/victim", driveC + "/GAMES/GAME.$$$");
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    char path[128] = "C:\\GAMES\\";
    const int handle = dos::creattemp(path, 0);
    ASSERT_GE(handle, 0) << i;
    EXPECT_EQ(std::strlen(path), std::strlen("C:\\GAMES\\") + 8) << path;
    EXPECT_EQ(_lwrite(handle, "new", 3), 3u);
    _lclose(handle);
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 20u);
  for (const std::string& name : names) EXPECT_EQ(dos::unlink(name.c_str()), 0) << name;
  EXPECT_EQ(ReadFile(driveC + "/GAMES/A.$$$"), "unrelated");
  EXPECT_EQ(ReadFile(root + "/victim"), "keep");
  char missing[128] = "C:\\NODIR\\";
  EXPECT_EQ(dos::creattemp(missing, 0), -1);

  // Where eight digits would pass 127 characters the name is shorter, down to one character, and
  // still never an existing file's.
  struct Room {
    int fullFolders;
    const char* last;
    size_t digits;
    int made;
  };
  for (const Room r : {Room{12, "", 8, 3}, Room{13, "", 7, 3}, Room{13, "DDDDD", 1, 16}}) {
    std::string start = "C:";
    std::string host = driveC;
    for (int i = 0; i <= r.fullFolders; ++i) {
      const std::string folder = i < r.fullFolders ? "DDDDDDDD" : r.last;
      if (folder.empty()) break;
      start += "\\" + folder;
      host += "/" + folder;
    }
    start += "\\";
    std::filesystem::create_directories(host);
    std::set<std::string> made;
    for (int i = 0; i < r.made; ++i) {
      char path[128] = {};
      std::strcpy(path, start.c_str());
      const int handle = dos::creattemp(path, 0);
      ASSERT_GE(handle, 0) << start << " " << i;
      EXPECT_EQ(std::strlen(path), start.size() + r.digits) << path;
      _lclose(handle);
      made.insert(path);
    }
    EXPECT_EQ(made.size(), static_cast<size_t>(r.made));
    char full[128] = {};
    std::strcpy(full, start.c_str());
    if (r.digits == 1) {
      EXPECT_EQ(dos::creattemp(full, 0), -1) << "all sixteen names are taken";
    }
  }
}

// TERM, HUP and INT remove a temporary not yet renamed, and the program still ends by the signal.
TEST_F(RuntimeFiles, ATerminatingSignalRemovesTheTemporary) {
  for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    std::filesystem::create_directories(driveC + "/GAMES");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char kept[128] = "C:\\GAMES\\";
      char path[128] = "C:\\GAMES\\";
      const int renamed = dos::creattemp(kept, 0);
      _lclose(renamed);
      dos::rename(kept, "C:\\GAMES\\DONE.TXT");
      const int handle = dos::creattemp(path, 0);
      _lwrite(handle, "half", 4);
      ::raise(signalNumber);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(driveC + "/GAMES")) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"DONE.TXT"}) << signalNumber;
    std::filesystem::remove_all(driveC + "/GAMES");
  }
}

// A temporary left by an installer killed part-way goes the next time a temporary is made in its
// folder, unless a live writer holds the folder; a user's own file of a temporary's shape stays.
TEST_F(RuntimeFiles, AKilledRunsTemporaryGoesWhenNoWriterHoldsItsFolder) {
  auto leaveTemporary = [&](const char* folder) {
    const pid_t child = ::fork();
    if (child == 0) {
      char path[128] = {};
      std::strcpy(path, folder);
      const int handle = dos::creattemp(path, 0);
      _lwrite(handle, "half", 4);
      ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  };
  auto names = [&](const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(driveC + "/" + folder)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  };
  std::filesystem::create_directories(driveC + "/GAMES");
  std::filesystem::create_directories(driveC + "/BUSY");
  leaveTemporary("C:\\GAMES\\");
  leaveTemporary("C:\\BUSY\\");
  WriteFile(driveC + "/GAMES/2024", "user's");
  ASSERT_EQ(names("GAMES").size(), 2u);
  ASSERT_EQ(names("BUSY").size(), 1u);
  const std::set<std::string> busyBefore = names("BUSY");

  // Another open of the folder with a shared lock stands for a live writer inside it.
  const int writer = ::open((driveC + "/BUSY").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_SH), 0);
  for (const char* folder : {"C:\\GAMES\\", "C:\\BUSY\\"}) {
    char path[128] = {};
    std::strcpy(path, folder);
    const int handle = dos::creattemp(path, 0);
    ASSERT_GE(handle, 0);
    _lclose(handle);
    ASSERT_EQ(dos::unlink(path), 0);
  }
  EXPECT_EQ(names("GAMES"), std::set<std::string>{"2024"});
  EXPECT_EQ(names("BUSY"), busyBefore);

  // Once the writer is gone, the next run cleans the folder.
  ::close(writer);
  ResetStandIn();
  StartMachine({});
  char path[128] = "C:\\BUSY\\";
  const int handle = dos::creattemp(path, 0);
  ASSERT_GE(handle, 0);
  _lclose(handle);
  ASSERT_EQ(dos::rename(path, "C:\\BUSY\\DONE.TXT"), 0);
  EXPECT_EQ(names("BUSY"), std::set<std::string>{"DONE.TXT"});
}

// A file without any write bit is read-only as DOS had it, for root as well: it is not written,
// emptied or replaced.
TEST_F(RuntimeFiles, AFileWithoutWriteBitsIsReadOnly) {
  WriteFile(driveC + "/OLD.TXT", "old");
  WriteFile(driveC + "/NEW.TXT", "new");
  ::chmod((driveC + "/OLD.TXT").c_str(), 0444);
  EXPECT_EQ(dos::access("C:\\OLD.TXT", 0), 0);
  EXPECT_EQ(dos::access("C:\\OLD.TXT", 2), -1);
  EXPECT_EQ(dos::access("C:\\NEW.TXT", 2), 0);
  OFSTRUCT info;
  EXPECT_EQ(OpenFile("C:\\OLD.TXT", &info, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(OpenFile("C:\\OLD.TXT", &info, OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(dos::rename("C:\\NEW.TXT", "C:\\OLD.TXT"), -1);
  EXPECT_EQ(dos::errnoValue, dos::kEacces);
  EXPECT_EQ(ReadFile(driveC + "/OLD.TXT"), "old");
  const HFILE reading = OpenFile("C:\\OLD.TXT", &info, OF_READ);
  EXPECT_NE(reading, HFILE_ERROR);
  _lclose(reading);
}

// Only regular files open: a FIFO in a file's place is refused at once, for every way of opening
// it and for reading a profile, instead of waiting for a writer that never comes.
TEST_F(RuntimeFiles, AFifoInAFilesPlaceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((driveC + "/PIPE.INI").c_str(), 0644), 0);
  ::alarm(10);  // a blocking open ends the test instead of hanging it
  OFSTRUCT info;
  for (const UINT style : {OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE}) {
    SCOPED_TRACE(style);
    info.nErrCode = 0;
    EXPECT_EQ(OpenFile("C:\\PIPE.INI", &info, style), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, kDosErrorAccessDenied);
  }
  char value[16];
  EXPECT_EQ(GetPrivateProfileString("Setup", "Name", "none", value, sizeof value, "C:\\PIPE.INI"),
            4);
  EXPECT_STREQ(value, "none");
  ::alarm(0);
}

TEST_F(RuntimeFiles, DateAndTimeWordsInTwoSecondSteps) {
  WriteFile(driveC + "/STAMP.DAT", "x");
  struct tm local {};
  local.tm_year = 1994 - 1900;
  local.tm_mon = 11;  // December
  local.tm_mday = 31;
  local.tm_hour = 23;
  local.tm_min = 58;
  local.tm_sec = 59;
  local.tm_isdst = -1;
  time_t when = std::mktime(&local);
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (driveC + "/STAMP.DAT").c_str(), times, 0), 0);

  OFSTRUCT info;
  HFILE file = OpenFile("C:\\STAMP.DAT", &info, OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  unsigned date = 0, time = 0;
  EXPECT_EQ(dos::_dos_getftime(file, &date, &time), 0u);
  EXPECT_EQ(date, (14u << 9) | (12u << 5) | 31u);
  EXPECT_EQ(time, (23u << 11) | (58u << 5) | 29u);
  dos::ftime stamp{};
  ASSERT_EQ(dos::getftime(file, &stamp), 0);
  EXPECT_EQ(stamp.ft_year, 14u);
  EXPECT_EQ(stamp.ft_tsec, 29u);
  _lclose(file);

  HFILE copy = OpenFile("C:\\COPY.DAT", &info, OF_CREATE);
  ASSERT_EQ(dos::setftime(copy, &stamp), 0);
  EXPECT_EQ(dos::_dos_getftime(copy, &date, &time), 0u);
  EXPECT_EQ(time, (23u << 11) | (58u << 5) | 29u);
  _lclose(copy);
  struct stat st {};
  ::stat((driveC + "/COPY.DAT").c_str(), &st);
  EXPECT_EQ(st.st_mtime, when - 1);  // 59 s is kept as 58

  EXPECT_EQ(dos::_dos_getftime(999, &date, &time), 6u);
  EXPECT_EQ(dos::getftime(999, &stamp), -1);
}

TEST(RuntimeSplit, FnsplitGivesDriveDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char *drive, *dir, *name, *ext;
    int flags;
  } cases[] = {
      {"A:\\SETUP.EXE", "A:", "\\", "SETUP", ".EXE",
       dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
      {"C:\\GAMES\\SUB\\FILE.EX_", "C:", "\\GAMES\\SUB\\", "FILE", ".EX_",
       dos::DRIVE | dos::DIRECTORY | dos::FILENAME | dos::EXTENSION},
      {"README", "", "", "README", "", dos::FILENAME},
      {"C:\\DIR\\", "C:", "\\DIR\\", "", "", dos::DRIVE | dos::DIRECTORY},
      {"LONGFILENAME.TEXT", "", "", "LONGFILE", ".TEX", dos::FILENAME | dos::EXTENSION},
      {"*.TXT", "", "", "*", ".TXT", dos::WILDCARDS | dos::FILENAME | dos::EXTENSION},
  };
  for (const Case& c : cases) {
    char drive[dos::MAXDRIVE], dir[dos::MAXDIR], name[dos::MAXFILE], ext[dos::MAXEXT];
    EXPECT_EQ(dos::fnsplit(c.path, drive, dir, name, ext), c.flags) << c.path;
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  std::string longDir = "C:\\" + std::string(100, 'D') + "\\X.Y";
  char dir[dos::MAXDIR];
  dos::fnsplit(longDir.c_str(), nullptr, dir, nullptr, nullptr);
  EXPECT_EQ(std::strlen(dir), 65u);
}

TEST(RuntimeText, StrtokAtolAndToupper) {
  char fields[] = ",,Read me,,P,";
  std::vector<std::string> tokens;
  for (char* t = dos::strtok(fields, ","); t; t = dos::strtok(nullptr, ",")) tokens.push_back(t);
  EXPECT_EQ(tokens, (std::vector<std::string>{"Read me", "P"}));

  EXPECT_EQ(dos::atol("  -42abc"), -42);
  EXPECT_EQ(dos::atol("+7"), 7);
  EXPECT_EQ(dos::atol("P"), 0);
  EXPECT_EQ(dos::atol("4294967297"), 1);  // wraps at 32 bits
  EXPECT_EQ(dos::toupper('p'), 'P');
  EXPECT_EQ(dos::toupper(0xE9), 0xE9);
  EXPECT_EQ(dos::toupper(-3), -3);
}

TEST(RuntimeText, WsprintfFormatsAndStaysWithinItsLimit) {
  char out[2048];
  struct Case {
    int length;
    const char* expected;
  };
  auto check = [&](int length, const char* expected) {
    EXPECT_STREQ(out, expected);
    EXPECT_EQ(length, static_cast<int>(std::strlen(expected)));
  };
  check(wsprintf(out, "%s%s", "A:\\", "SETUP.INI"), "A:\\SETUP.INI");
  check(wsprintf(out, "Please insert disk #%d", int16_t{3}), "Please insert disk #3");
  check(wsprintf(out, "Setup Error %i", -3), "Setup Error -3");
  check(wsprintf(out, "%u %d", 65535u, 40000), "65535 -25536");  // int is 16 bits
  check(wsprintf(out, "%lu %ld %lx", uint32_t{4000000000u}, int32_t{-70000}, 0xBEEFu),
        "4000000000 -70000 beef");
  check(wsprintf(out, "%x%% [%5s] [%-4d] [%04X]", 255, "ab", 7, 0x2a), "ff% [   ab] [7   ] [002A]");
  check(wsprintf(out, "%s\\%s", std::string("C:\\GAMES"), "README.TXT"), "C:\\GAMES\\README.TXT");
  check(wsprintf(out, "missing %s and %d", "x"), "missing x and 0");
  check(wsprintf(out, "%q and 100%"), "%q and 100%");

  std::string big(3000, 'z');
  EXPECT_EQ(wsprintf(out, "%s!", big.c_str()), 1023);
  EXPECT_EQ(std::strlen(out), 1023u);
}

}  // namespace
