/*
 * Reads profile text in the form of Windows INI files and checks the values, key lists and section
 * lists that come out. Most tests hand a string straight to ReadProfileString, so the parsing
 * rules are tried without any files. The last test goes through GetPrivateProfileString and
 * scratch drives, to show which file a given name leads to.
 */
#include <cstring>
#include <string>

#include "tests/win16/scratch_drives.h"
#include "win16/include/kernel.h"
#include "win16/kernel/private/profile_reader.h"

namespace {

// Renders what a key list left in the buffer: NULs as '|'.
std::string Shown(const char* buffer, int length) {
  // The length is passed in because a key list has NULs inside it; callers add 1 to show the
  // closing NUL as well.
  std::string out(buffer, static_cast<size_t>(length));
  for (char& c : out) c = c ? c : '|';
  return out;
}

// The lines are inputs for the table and the list tests below, down to the blanks, the CR LF and
// the repeated names, so a change here shifts their expected results.
constexpr const char* kScript =
    "; a comment line\n"
    "[Application]\n"
    "Name=Zorvadek Poker   \n"
    "  directory  =  C:\\GAMES\\\r\n"
    "Quoted=\"  blanks kept  \"\n"
    "Half=\"open only\n"
    "Inline=value ; not a comment\n"
    "Name=the second Name\n"
    "just some words\n"
    "Empty=\n"
    "[ Files ]\n"
    "FILE.EX_=Main program,2,P\n"
    "README.TXT=Read me,,P\n"
    "=no name\n"
    "file.ex_=duplicate\n"
    "[application]\n"
    "Late=only in the second copy\n";

struct ValueCase {
  const char* section;
  const char* key;
  const char* defaultValue;
  // The size told to the reader, which may be less than the real buffer; it counts the closing
  // NUL.
  int size;
  const char* expected;
};

class ProfileValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ProfileValues, FollowsTheProfileRules) {
  const ValueCase& c = GetParam();
  char buffer[256];
  // Filled with X so that a missing NUL shows up as extra letters in the comparison.
  std::memset(buffer, 'X', sizeof buffer);
  int length = ReadProfileString(kScript, c.section, c.key, c.defaultValue, buffer, c.size);
  EXPECT_STREQ(buffer, c.expected);
  EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
}

// The first of two equal keys wins, and so does the first of two equal sections: "Late" stands
// just in the second and yields the default. An empty value is still a value, so "Empty" gives ""
// and not the default. Sizes cut values and defaults alike: 5 leaves "Zorv" and 4 leaves "a l".
// Quotes go when they come as a pair; a single one stays.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileValues,
    ::testing::Values(ValueCase{"Application", "Name", "Setup", 65, "Zorvadek Poker"},
                      ValueCase{"APPLICATION", "NAME", "Setup", 65, "Zorvadek Poker"},
                      ValueCase{"Application", "Directory", "C:\\", 131, "C:\\GAMES\\"},
                      ValueCase{"Application", "Quoted", "", 65, "  blanks kept  "},
                      ValueCase{"Application", "Half", "", 65, "\"open only"},
                      ValueCase{"Application", "Inline", "", 65, "value ; not a comment"},
                      ValueCase{"Application", "just some words", "none", 65, "none"},
                      ValueCase{"Application", "Empty", "default", 65, ""},
                      ValueCase{"Application", "Late", "first copy only", 65, "first copy only"},
                      ValueCase{"Files", "FILE.EX_", "", 129, "Main program,2,P"},
                      ValueCase{"Files", "Name", "dflt", 65, "dflt"},
                      ValueCase{"Nowhere", "Name", "Setup", 65, "Setup"},
                      ValueCase{"Application", "Name", "Setup", 5, "Zorv"},
                      ValueCase{"Application", "Missing", "a long default", 4, "a l"},
                      ValueCase{"Application", "Missing", nullptr, 65, ""}));

TEST(ProfileKeyList, ListsEachKeyOnceAndCutsAsWindowsDoes) {
  char buffer[64];
  // A null key asks for the names of the section's keys. The line without a name and the second
  // spelling of FILE.EX_ are left out.
  int length = ReadProfileString(kScript, "Files", nullptr, "", buffer, sizeof buffer);
  EXPECT_EQ(Shown(buffer, length + 1), "FILE.EX_|README.TXT||");
  // The count takes in the NUL after each name but not the last one: 8 + 1 + 10 + 1 = 20.
  EXPECT_EQ(length, 20);

  // 12 does not hold "FILE.EX_|README.TXT|": as much as fits, then two NULs; size-2 returned.
  std::memset(buffer, 'X', sizeof buffer);
  length = ReadProfileString(kScript, "Files", nullptr, "", buffer, 12);
  EXPECT_EQ(length, 10);
  // The 10 characters kept are the 8 of "FILE.EX_", its NUL and the "R" of the next name; two NULs
  // fill the 12.
  EXPECT_EQ(Shown(buffer, 12), "FILE.EX_|R||");

  length = ReadProfileString(kScript, "Nowhere", nullptr, "", buffer, sizeof buffer);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(buffer[0], '\0');

  // A null section lists the sections: " Files " loses its blanks, and the second "[application]"
  // is not named again.
  length = ReadProfileString(kScript, nullptr, nullptr, "", buffer, sizeof buffer);
  EXPECT_EQ(Shown(buffer, length + 1), "Application|Files||");
}

// LF, CR LF and a lone CR each end a line, also mixed in one file; CR CR LF is two line ends.
TEST(ProfileLineEnds, EveryLineEndCounts) {
  for (const char* end : {"\n", "\r\n", "\r", "\r\r\n"}) {
    std::string text;
    for (const char* line : {"[Files]", "A.TXT=First", "B.TXT=Second", "[Icons]", "A.TXT=Item"}) {
      text += line;
      text += end;
    }
    char buffer[64];
    int length = ReadProfileString(text, "Files", nullptr, "", buffer, sizeof buffer);
    EXPECT_EQ(Shown(buffer, length + 1), "A.TXT|B.TXT||") << Shown(end, 1);
    // An exact match shows that no stray CR stays on the value.
    ReadProfileString(text, "Files", "B.TXT", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Second");
    // A.TXT stands in both sections, so "Item" proves that the "[Icons]" line was seen as a line
    // of its own.
    ReadProfileString(text, "Icons", "A.TXT", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Item");
  }
  char buffer[64];
  // CR, LF and CR LF are mixed here, and the last line has no end at all but still counts.
  ReadProfileString("[A]\rX=1\nY=2\r\nZ=3", "A", "Z", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "3");
}

using ProfileFiles = ScratchDrives;

TEST_F(ProfileFiles, BareNameIsReadFromTheWindowsDirectoryAndPathsFromTheirDrive) {
  char windows[128];
  GetWindowsDirectory(windows, sizeof windows);
  WriteFile(driveC + "/WINDOWS/win.ini", "[Desktop]\nWallpaper=leaves.bmp\n");
  WriteFile(driveA + "/setup.ini", "[Application]\nName=From disk\n");
  char buffer[64];
  // Section, key and file name all differ in case from what was written. The result is the value's
  // length, 10 for "leaves.bmp".
  EXPECT_EQ(GetPrivateProfileString("desktop", "wallpaper", "", buffer, 64, "WIN.INI"), 10);
  EXPECT_STREQ(buffer, "leaves.bmp");
  GetPrivateProfileString("Application", "Name", "Setup", buffer, 64, "A:\\SETUP.INI");
  EXPECT_STREQ(buffer, "From disk");
  // SETUP.INI is on A:, not in the Windows directory.
  GetPrivateProfileString("Application", "Name", "Setup", buffer, 64, "SETUP.INI");
  EXPECT_STREQ(buffer, "Setup");
  // A file that doesn't exist gives the default, just as a missing key does.
  GetPrivateProfileString("Application", "Name", "Setup", buffer, 64, "A:\\NOFILE.INI");
  EXPECT_STREQ(buffer, "Setup");
}

}  // namespace
