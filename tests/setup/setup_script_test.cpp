// The script-reading routines and the Program Manager command texts, against small profile files
// on a scratch drive A:.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "setup/file_copy.h"
#include "setup/progman_group.h"
#include "setup/setup_globals.h"
#include "setup/setup_script.h"
#include "tests/support/scratch_folder.h"
#include "win16/include/drive_map.h"

namespace {

// Each test gets a scratch folder mounted as drive A:, with its script at A:\SETUP.INI. SetupInfo,
// FileList and IconList are globals that outlive a test, so SetUp puts them in a known state and
// TearDown empties the lists again for whatever runs next in the same process.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("setup-script");
    root = scratchFolder->Path();
    ResetDriveMap();
    SetDriveDirectory('A', root);
    SetupInfo = {};
    std::strcpy(SetupInfo.SourceDir, "A:\\");
    std::strcpy(SetupInfo.ScriptPath, "A:\\SETUP.INI");
    ClearFileList();
    ClearIconList();
  }
  void TearDown() override {
    ClearFileList();
    ClearIconList();
    ResetDriveMap();
    // The folder's own destructor runs later and finds nothing left, which remove_all does not
    // count as an error.
    std::filesystem::remove_all(root);
  }
  // Opening the stream truncates, so a second call in one test replaces the script. The temporary
  // closes at the end of the statement, so the text is on disk before the next read.
  void Script(const std::string& text) { std::ofstream(root + "/SETUP.INI") << text; }
  const FileEntry& File(int index) {
    FileEntry* e = FileList.Head;
    for (int i = 0; i < index && e != nullptr; ++i) e = e->Next;
    EXPECT_NE(e, nullptr);
    return *e;
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string root;
};

// No script is written here, so the read has to succeed on defaults alone and leave the file list
// empty.
TEST_F(ScriptTest, MissingScriptGivesEveryDefault) {
  ASSERT_TRUE(ReadSetupScript());
  EXPECT_STREQ(SetupInfo.AppName, "Setup");
  EXPECT_EQ(SetupInfo.SpaceRequired, 1000000);
  EXPECT_STREQ(SetupInfo.DestDir, "C:");
  EXPECT_STREQ(SetupInfo.GroupDescription, "Setup");
  EXPECT_STREQ(SetupInfo.ReadMeFile, "NOREADME");
  EXPECT_EQ(FileList.Head, nullptr);
}

TEST_F(ScriptTest, DirectoryLosesOneTrailingBackslash) {
  const struct {
    const char* value;
    const char* destDir;
  } cases[] = {{"D:\\APPS\\", "D:\\APPS"},
               {"C:\\", "C:"},
               {"C:\\X\\\\", "C:\\X\\"},
               {"", ""},
               {"C:\\GAMES", "C:\\GAMES"}};
  for (const auto& c : cases) {
    Script(std::string("[Application]\nDirectory=") + c.value + "\n");
    ASSERT_TRUE(ReadSetupScript());
    EXPECT_STREQ(SetupInfo.DestDir, c.destDir) << c.value;
  }
}

TEST_F(ScriptTest, ApplicationValues) {
  Script(
      "[Application]\nName=Zorvadek\nSpaceRequired= 12345xyz\nReadMe=noreadme\n"
      "Group Description=Card Games\n");
  ASSERT_TRUE(ReadSetupScript());
  EXPECT_STREQ(SetupInfo.AppName, "Zorvadek");
  // The leading blank is skipped and the number ends at the first character that is not a digit.
  EXPECT_EQ(SetupInfo.SpaceRequired, 12345);
  EXPECT_STREQ(SetupInfo.GroupDescription, "Card Games");
  // Only the exact marker means "no read-me".
  EXPECT_STREQ(SetupInfo.ReadMeFile, "noreadme");

  // Without a Group Description the group takes the application's name.
  Script("[Application]\nName=Zorvadek\n");
  ASSERT_TRUE(ReadSetupScript());
  EXPECT_STREQ(SetupInfo.GroupDescription, "Zorvadek");
}

// A run of commas counts as one separator, so fields cannot be left empty. In "Read me,,P" the P
// becomes the second field, the disk number, where it reads as 0, and no mode is left.
// ",,,Lib,-2,d,extra" gives Lib, -2 and D, and the fourth field is ignored. The mode is the first
// letter of its field in upper case.
TEST_F(ScriptTest, FileFieldsAreCutAsStrtokCutsThem) {
  Script(
      "[Files]\nREADME.TXT=Read me,,P\nGAME.EX_=Main program,3,prompt\nDATA.DAT=Data\n"
      "X.DLL=,,,Lib,-2,d,extra\n[System]\nVBRUN.DLL=Runtime,2,n\n");
  ASSERT_TRUE(ReadSetupScript());
  const struct {
    const char* name;
    const char* description;
    int disk;
    char mode;
    int system;
  } expected[] = {{"README.TXT", "Read me", 0, '\0', 0},
                  {"GAME.EX_", "Main program", 3, 'P', 0},
                  {"DATA.DAT", "Data", 0, '\0', 0},
                  {"X.DLL", "Lib", -2, 'D', 0},
                  {"VBRUN.DLL", "Runtime", 2, 'N', 1}};
  int index = 0;
  for (const auto& x : expected) {
    const FileEntry& e = File(index++);
    EXPECT_STREQ(e.FileName, x.name);
    EXPECT_STREQ(e.Description, x.description) << x.name;
    EXPECT_EQ(e.DiskNumber, x.disk) << x.name;
    EXPECT_EQ(e.OverwriteMode, x.mode) << x.name;
    EXPECT_EQ(e.IsSystemFile, x.system) << x.name;
  }
  // [System] entries follow the [Files] ones in the same list, and Tail must be the very node the
  // walk from Head ends on.
  EXPECT_EQ(FileList.Tail->Next, nullptr);
  EXPECT_EQ(FileList.Tail, &File(4));
}

TEST_F(ScriptTest, KeyListLongerThanItsBufferIsReadWhole) {
  std::string text = "[Files]\n";
  // Counting from 10000 keeps each name at ten characters, so the key names alone come to 6000
  // characters.
  for (int i = 0; i < 600; ++i) {
    text += 'F';
    text += std::to_string(10000 + i) + ".DAT=File,1\n";
  }
  Script(text);
  ASSERT_TRUE(ReadSetupScript());
  int count = 0;
  for (FileEntry* e = FileList.Head; e != nullptr; e = e->Next) ++count;
  EXPECT_EQ(count, 600);
  EXPECT_STREQ(FileList.Tail->FileName, "F10599.DAT");
}

TEST_F(ScriptTest, IconsTakeTheConfirmedDirectory) {
  Script("[Application]\nDirectory=C:\\OLD\n[Icons]\nGAME.EXE=Zorvadek\nHELP.EXE=\n");
  ASSERT_TRUE(ReadSetupScript());
  // The directory changes between the two reads, so the icon paths show whether DestDir is taken
  // when the icons are read or when the script was. An item with an empty title still gets its
  // entry.
  std::strcpy(SetupInfo.DestDir, "D:\\NEW");
  ASSERT_TRUE(ReadIconSection(nullptr));
  ASSERT_NE(IconList.Head, nullptr);
  EXPECT_STREQ(IconList.Head->Title, "Zorvadek");
  EXPECT_STREQ(IconList.Head->ProgramPath, "D:\\NEW\\GAME.EXE");
  EXPECT_STREQ(IconList.Tail->Title, "");
  EXPECT_STREQ(IconList.Tail->ProgramPath, "D:\\NEW\\HELP.EXE");
}

// A line is cut to 128 characters; the entry stands when the cut leaves the fields it reads.
TEST_F(ScriptTest, LongLinesAreCutUnlessTheCutFallsInsideTheFields) {
  // The first case is cut inside the tail, after its three fields, and stands. In the second the
  // cut falls within the mode. In the third, 12 letters and 120 commas already pass 128, so disk
  // and mode are lost. In the last, 127 commas leave room for at most one letter of the
  // description.
  const std::string tail(150, 'x');
  const struct {
    std::string value;
    bool accepted;
    const char* description;
    int disk;
    char mode;
  } cases[] = {
      {"Main program,2,P," + tail, true, "Main program", 2, 'P'},
      {"Main program,2,Prompt" + tail, false, "", 0, 0},
      {"Main program" + std::string(120, ',') + "2,P", false, "", 0, 0},
      {std::string(127, ',') + "Late", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that Head can only be the entry this case added.
    ClearFileList();
    Script("[Files]\nGAME.EXE=" + c.value + "\n");
    EXPECT_EQ(ReadSetupScript(), c.accepted) << c.value;
    if (!c.accepted) continue;
    ASSERT_NE(FileList.Head, nullptr);
    EXPECT_STREQ(FileList.Head->Description, c.description);
    EXPECT_EQ(FileList.Head->DiskNumber, c.disk);
    EXPECT_EQ(FileList.Head->OverwriteMode, c.mode);
  }
}

// Names DOS would not take are refused when read: a [Files] key before anything is shown, an
// [Icons] item (read after copying, from the disk then in the drive) before the group is made.
TEST_F(ScriptTest, NamesDosRefusesAreRefusedWhenRead) {
  // Each reader answers for its own section alone: a bad [Files] key still lets the icons pass,
  // and a bad icon lets the files pass. The long title is refused for its length, 50 characters,
  // although its program name is fine.
  const struct {
    const char* script;
    bool files;
    bool icons;
  } cases[] = {
      {"[Files]\nGAME.EXE=Game\n[Icons]\nGAME.EXE=Game\n", true, true},
      {"[Files]\nMY GAME.EXE=Game\n", false, true},
      {"[Files]\nGA*E.EXE=Game\n", false, true},
      {"[Icons]\nMY GAME.EXE=Game\n", true, false},
      {"[Icons]\nGAME.EXE=A title well past the forty characters it may have\n", true, false},
      {"[Icons]\nA+B.EXE=Game\n", true, false},
  };
  for (const auto& c : cases) {
    ClearFileList();
    ClearIconList();
    Script(c.script);
    EXPECT_EQ(ReadSetupScript(), c.files) << c.script;
    // Set after the script is read, because that read fills DestDir itself.
    std::strcpy(SetupInfo.DestDir, "C:\\GAMES");
    EXPECT_EQ(ReadIconSection(nullptr), c.icons) << c.script;
  }
}

// The names run from F10000.DAT to F41999.DAT, so an entry lost, repeated or out of place shows at
// the first name that differs.
TEST_F(ScriptTest, ThirtyTwoThousandFilesAreReadInOrder) {
  std::string text = "[Application]\nName=Big\n[Files]\n";
  for (int i = 0; i < 32000; ++i) {
    text += 'F';
    text += std::to_string(10000 + i) + ".DAT=File " + std::to_string(i) + ",1,y\n";
  }
  Script(text);
  ASSERT_TRUE(ReadSetupScript());
  int count = 0;
  for (FileEntry* e = FileList.Head; e != nullptr; e = e->Next) {
    std::string want = "F";
    want += std::to_string(10000 + count);
    want += ".DAT";
    EXPECT_EQ(e->FileName, want);
    ++count;
  }
  EXPECT_EQ(count, 32000);
  EXPECT_STREQ(FileList.Tail->Description, "File 31999");
}

// Commas, brackets, parentheses and quotes have a meaning in a command, so they force quoting, and
// a quote inside is doubled. A blank alone does not.
TEST(ProgmanCommands, ArgumentsThatWouldBreakTheSyntaxAreQuoted) {
  const struct {
    const char* text;
    const char* sent;
  } cases[] = {{"Games", "Games"},
               {"First game", "First game"},
               {"Poker, wild", "\"Poker, wild\""},
               {"Zorvadek (demo)", "\"Zorvadek (demo)\""},
               {"[x]", "\"[x]\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""}};
  for (const auto& c : cases) EXPECT_EQ(ProgmanArgument(c.text), c.sent) << c.text;
}

TEST(ProgmanCommands, LongIconListsAreSplitNeverCut) {
  ClearIconList();
  std::strcpy(SetupInfo.GroupDescription, "Games");
  std::strcpy(SetupInfo.DestDir, "C:\\GAMES");
  // With no icons the group is still created, by a single command.
  EXPECT_EQ(BuildGroupCommands(4098), std::vector<std::string>{"[CreateGroup(Games)]"});

  // The items take 30 to 32 characters each, 6290 in all, and with the 20 of CreateGroup they pass
  // 4098, so at least two commands are needed.
  for (int i = 0; i < 200; ++i)
    AddIconEntry(nullptr, ("PROG" + std::to_string(i) + ".EXE").c_str());
  const std::vector<std::string> commands = BuildGroupCommands(4098);
  ASSERT_GT(commands.size(), 1u);
  EXPECT_EQ(commands[0].rfind("[CreateGroup(Games)][AddItem(C:\\GAMES\\PROG0.EXE,)]", 0), 0u);
  std::string all;
  for (const std::string& c : commands) {
    // The limit counts the terminating NUL, hence the one added to the size.
    EXPECT_LE(c.size() + 1, 4098u);
    // The loop variable is a reference, so comparing addresses picks out the first command, the
    // only one that may create the group.
    EXPECT_EQ(c.find("[CreateGroup"), &c == &commands[0] ? 0 : std::string::npos);
    all += c;
  }
  // Searching the joined text shows that no item was dropped where one command ends and the next
  // begins.
  for (int i = 0; i < 200; ++i) {
    EXPECT_NE(all.find("[AddItem(C:\\GAMES\\PROG" + std::to_string(i) + ".EXE,)]"),
              std::string::npos);
  }
  ClearIconList();
}

// 999 of 1000 is 99.9 and gives 99, so 100 is not reached early. A space of zero or less gives 100
// instead of a division. 4000000000 is beyond a signed 32-bit value, and a hundred times it is
// beyond an unsigned one, so the arithmetic has to be wider.
TEST(Progress, PercentIsTruncatedAndCapped) {
  const struct {
    uint32_t bytes;
    int32_t space;
    int percent;
  } cases[] = {
      {0, 1000, 0},          {999, 1000, 99}, {1000, 1000, 100}, {5000, 1000, 100},
      {10, 0, 100},          {10, -5, 100},   {1, 3, 33},        {4000000000u, 2000000000, 100},
      {1000000, 3000000, 33}};
  for (const auto& c : cases) {
    EXPECT_EQ(PercentOf(c.bytes, c.space), c.percent) << c.bytes << "/" << c.space;
  }
}

}  // namespace
