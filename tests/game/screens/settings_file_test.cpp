#include "game/screens/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "game/platform/machine.h"
#include "host/host.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test runs in a scratch directory that is the game's current directory, with a headless
// machine whose logs go to a folder of their own beside it.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameDir = rootDir / "game";
    fs::create_directory(gameDir);
    previousDir = fs::current_path();
    fs::current_path(gameDir);
  }
  void TearDown() override {
    fs::current_path(previousDir);
    chmod(gameDir.c_str(), 0755);
    ResetMachine();
  }

  // A machine whose logs go to rootDir/logs<index>; the script ends in a long wait so that the
  // 10 s of "Could not save changes!!" pass on virtual time.
  void StartMachineFor(int index) const {
    const fs::path logs = rootDir / ("logs" + std::to_string(index));
    fs::create_directory(logs);
    MachineOptions options;
    options.host.headless = true;
    options.host.scriptText = "wait 3600000\n";
    options.host.outputDirectory = logs.string();
    options.host.mousePresent = false;
    ResetMachine();
    StartMachine(options);
  }
  std::string Log(int index) const {
    return ReadFile(rootDir / ("logs" + std::to_string(index)) / "text.log");
  }

  // The names in the game's directory other than the settings file: a temporary left behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(gameDir)) {
      const std::string name = entry.path().filename().string();
      if (name != "zorvadek.dat") names.push_back(name);
    }
    return names;
  }

  ScratchFolder scratch{"settings_file"};
  fs::path rootDir = scratch.Path();
  fs::path gameDir;
  fs::path previousDir;
};

const std::string kRecord("\x00\x03\x00", 3);

struct SaveCase {
  const char* name;
  const char* before;  // the settings file's bytes, or null for none
  bool directoryWritable;
  const char* after;  // what the file holds afterwards, or null for none
  bool inPlace;       // the file was written where it lies, not replaced by a new one
  bool refused;       // "Could not save changes!!" was shown
};

void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

ino_t Inode(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 ? info.st_ino : 0;
}

// The record goes whole into a new file that takes the old one's place; where the directory takes
// no new file the file is written in place, and only with neither is the save refused.
class SaveTest : public SettingsFileTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesTheRecordWholeOrSaysItCouldNot) {
  const SaveCase& c = GetParam();
  if (c.before != nullptr) WriteFile("zorvadek.dat", std::string(c.before, 5));
  if (!c.directoryWritable) chmod(gameDir.c_str(), 0555);
  const ino_t before = Inode("zorvadek.dat");
  StartMachineFor(0);
  settings = DecodeSettings({0x00, 0x03, 0x00});
  SaveSettings();
  if (c.after == nullptr) {
    EXPECT_FALSE(fs::exists("zorvadek.dat"));
  } else {
    EXPECT_EQ(ReadFile("zorvadek.dat"), std::string(c.after, 3));
    EXPECT_EQ(Inode("zorvadek.dat") == before, c.inPlace);
  }
  EXPECT_EQ(Log(0).find("Could not save changes!!") != std::string::npos, c.refused) << Log(0);
  EXPECT_TRUE(Leftovers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTest,
    ::testing::Values(SaveCase{"Missing", nullptr, true, "\x00\x03\x00", false, false},
                      SaveCase{"LongerFileCut", "\x01\x05\x00XY", true, "\x00\x03\x00", false,
                               false},
                      SaveCase{"InPlace", "\x01\x05\x00XY", false, "\x00\x03\x00", true, false},
                      SaveCase{"NowhereToWrite", nullptr, false, nullptr, false, true}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A link planted under the old temporary's name is neither followed nor removed.
TEST_F(SettingsFileTest, PlantedLinkIsNeverWrittenThrough) {
  WriteFile(rootDir / "victim", "precious");
  fs::create_symlink(rootDir / "victim", "zorvadek.new");
  WriteFile("zorvadek.dat", std::string("\x01\x05\x00", 3));
  StartMachineFor(0);
  settings = DecodeSettings({0x00, 0x03, 0x00});
  SaveSettings();
  EXPECT_EQ(ReadFile(rootDir / "victim"), "precious");
  EXPECT_TRUE(fs::is_symlink("zorvadek.new"));
  EXPECT_EQ(ReadFile("zorvadek.dat"), kRecord);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("zorvadek.dat")));
}

// Two games in one directory, each saving and reading back 200 times at once, with new files
// beside the old one and, where the directory takes none, in place: no save fails, no read finds
// a short file (that would end the game with run-time error 100) or a record made of both games'
// bytes, and no temporary is left.
class TwoGamesTest : public SettingsFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoGamesTest, SavingAtOnceNeverFails) {
  constexpr int kRounds = 200;
  WriteFile("zorvadek.dat", std::string("\x01\x05\x00", 3));
  if (!GetParam()) chmod(gameDir.c_str(), 0555);
  std::array<pid_t, 2> children{};
  for (int game = 0; game < 2; ++game) {
    children[game] = fork();
    ASSERT_GE(children[game], 0);
    if (children[game] != 0) continue;
    StartMachineFor(game);
    for (int round = 0; round < kRounds; ++round) {
      // Game 0 writes sound on and limits 1 to 5, game 1 sound off and limits 11 to 15.
      settings.soundEnabled = game == 0 ? 1 : 0;
      settings.discardLimit = static_cast<int16_t>(game * 10 + round % 5 + 1);
      SaveSettings();
      LoadSettings();
      const bool fromGame0 =
          settings.soundEnabled == 1 && settings.discardLimit >= 1 && settings.discardLimit <= 5;
      const bool fromGame1 =
          settings.soundEnabled == 0 && settings.discardLimit >= 11 && settings.discardLimit <= 15;
      if (!fromGame0 && !fromGame1) host::Exit(90);
    }
    host::Exit(0);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  for (int game = 0; game < 2; ++game) {
    EXPECT_EQ(Log(game).find("Could not save changes!!"), std::string::npos) << Log(game);
  }
  EXPECT_EQ(ReadFile("zorvadek.dat").size(), 3u);
  EXPECT_TRUE(Leftovers().empty());
}

INSTANTIATE_TEST_SUITE_P(DirectoryWritable, TwoGamesTest, ::testing::Bool());

}  // namespace
