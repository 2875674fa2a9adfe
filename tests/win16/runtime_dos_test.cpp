/*
 * Checks the DOS runtime calls on directories, file stamps, paths and text against fixed expected
 * results. The tests on RuntimeFiles start a fresh machine whose C: is the scratch directory
 * driveC, so work done through a DOS path is confirmed on the host path and the other way round.
 * The splitting and text tests touch no drive and need no machine. File calls report failure as
 * -1, with the reason in the shared dos::errnoValue, except _dos_getftime, which returns its error
 * number directly.
 */
#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "tests/win16/scratch_drives.h"
#include "win16/dos_runtime.h"
#include "win16/kernel.h"

namespace {

using RuntimeFiles = ScratchDrives;

// The rows depend on their order: the first makes POKER, and the second finds the same directory
// under a lower-case name.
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
    // Cleared for each row, so that an expected error cannot be one left behind by the row before.
    dos::errnoValue = 0;
    EXPECT_EQ(dos::mkdir(c.path), c.result) << c.path;
    EXPECT_EQ(dos::errnoValue, c.errnoValue) << c.path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(driveC + "/GAMES/POKER"));
  // driveC is root + "/c", so a ".." followed on the host would have made ESCAPE directly under
  // root.
  EXPECT_FALSE(std::filesystem::exists(root + "/ESCAPE"));
  EXPECT_EQ(dos::access("C:\\GAMES\\POKER", 0), 0);
  EXPECT_EQ(dos::access("C:\\GAMES\\NONE", 0), -1);
  dos::errnoValue = 0;
  EXPECT_EQ(dos::chdir(""), -1);
  EXPECT_EQ(dos::access("", 0), -1);
  EXPECT_EQ(dos::errnoValue, dos::kEnoent);
  EXPECT_EQ(dos::access("C:", 0), 0);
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
  // -1 lets mktime work out whether summer time applies, so the hour stays 23 in any time zone.
  local.tm_isdst = -1;
  time_t when = std::mktime(&local);
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (driveC + "/STAMP.DAT").c_str(), times, 0), 0);

  OFSTRUCT info;
  HFILE file = OpenFile("C:\\STAMP.DAT", &info, OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  unsigned date = 0, time = 0;
  EXPECT_EQ(dos::_dos_getftime(file, &date, &time), 0u);
  // The date word counts years from 1980: 1994 gives 14 in bits 9 and up, then the month from bit
  // 5 and the day below it, 7168 + 384 + 31 = 7583.
  EXPECT_EQ(date, (14u << 9) | (12u << 5) | 31u);
  // Seconds have only five bits and are stored halved: 59 / 2 = 29.
  EXPECT_EQ(time, (23u << 11) | (58u << 5) | 29u);
  dos::ftime stamp{};
  ASSERT_EQ(dos::getftime(file, &stamp), 0);
  EXPECT_EQ(stamp.ft_year, 14u);
  EXPECT_EQ(stamp.ft_tsec, 29u);
  _lclose(file);

  HFILE copy = OpenFile("C:\\COPY.DAT", &info, OF_CREATE);
  // Set through the open handle; the host's time is read only after _lclose, so closing must not
  // stamp the file anew.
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
    // Parts the path lacks must come back as empty strings, since all four buffers are compared.
    EXPECT_EQ(dos::fnsplit(c.path, drive, dir, name, ext), c.flags) << c.path;
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  // The directory part is 102 characters with its two backslashes and is cut to 65. Null stands
  // for a part the caller does not want.
  std::string longDir = "C:\\" + std::string(100, 'D') + "\\X.Y";
  char dir[dos::MAXDIR];
  dos::fnsplit(longDir.c_str(), nullptr, dir, nullptr, nullptr);
  EXPECT_EQ(std::strlen(dir), 65u);
}

TEST(RuntimeText, StrtokAtolAndToupper) {
  // A writable array, because strtok ends each token inside it. Runs of commas count as one
  // separator, so no empty tokens appear.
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
  // The wsprintf call is an argument of check, so out is already filled when the body reads it.
  // The length leaves out the final zero.
  auto check = [&](int length, const char* expected) {
    EXPECT_STREQ(out, expected);
    EXPECT_EQ(length, static_cast<int>(std::strlen(expected)));
  };
  check(wsprintf(out, "%s%s", "A:\\", "SETUP.INI"), "A:\\SETUP.INI");
  check(wsprintf(out, "Please insert disk #%d", int16_t{3}), "Please insert disk #3");
  check(wsprintf(out, "Setup Error %i", -3), "Setup Error -3");
  // 40000 does not fit in 16 signed bits: 40000 - 65536 = -25536.
  check(wsprintf(out, "%u %d", 65535u, 40000), "65535 -25536");  // int is 16 bits
  check(wsprintf(out, "%lu %ld %lx", uint32_t{4000000000u}, int32_t{-70000}, 0xBEEFu),
        "4000000000 -70000 beef");
  check(wsprintf(out, "%x%% [%5s] [%-4d] [%04X]", 255, "ab", 7, 0x2a), "ff% [   ab] [7   ] [002A]");
  check(wsprintf(out, "%s\\%s", std::string("C:\\GAMES"), "README.TXT"), "C:\\GAMES\\README.TXT");
  // A %d with no argument left prints 0.
  check(wsprintf(out, "missing %s and %d", "x"), "missing x and 0");
  // An unknown conversion and a lone % at the end are copied as they stand.
  check(wsprintf(out, "%q and 100%"), "%q and 100%");

  std::string big(3000, 'z');
  // The limit is wsprintf's own, not the buffer's: 1023 characters and the zero, though out holds
  // 2048.
  EXPECT_EQ(wsprintf(out, "%s!", big.c_str()), 1023);
  EXPECT_EQ(std::strlen(out), 1023u);
}

}  // namespace
