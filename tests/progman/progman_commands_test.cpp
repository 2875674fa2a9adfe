#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progman/progman_commands.h"

namespace {

struct ParseCase {
  std::string text;
  std::vector<ProgmanCommand> expected;
};

class ProgmanParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ProgmanParse, SplitsCommandsAndArguments) {
  std::vector<ProgmanCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseProgmanCommands(GetParam().text, commands, error)) << error;
  ASSERT_EQ(commands.size(), GetParam().expected.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].name, GetParam().expected[i].name);
    EXPECT_EQ(commands[i].arguments, GetParam().expected[i].arguments) << "command " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgmanParse,
    ::testing::Values(
        ParseCase{"[CreateGroup(Games)]", {{"CreateGroup", {"Games"}}}},
        // What the installer sends: several commands back to back, and the NUL it sends along.
        ParseCase{"[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,First game)]"
                  "[AddItem(C:\\GAMES\\TWO.EXE,Second game)]",
                  {{"CreateGroup", {"Games"}},
                   {"AddItem", {"C:\\GAMES\\ONE.EXE", "First game"}},
                   {"AddItem", {"C:\\GAMES\\TWO.EXE", "Second game"}}}},
        ParseCase{std::string("[Reload()]\0[junk", 16), {{"Reload", {}}}},
        ParseCase{"[CreateGroup(\"Cards, (and) [more]\")]",
                  {{"CreateGroup", {"Cards, (and) [more]"}}}},
        ParseCase{"[AddItem(\"C:\\A.EXE\",\"Say \"\"hi\"\"\")]",
                  {{"AddItem", {"C:\\A.EXE", "Say \"hi\""}}}},
        ParseCase{"  [ ExitProgman ]  \r\n [ShowGroup( Games , 1 )]",
                  {{"ExitProgman", {}}, {"ShowGroup", {"Games", "1"}}}},
        ParseCase{"[AddItem(C:\\A.EXE,,,,,,C:\\)]",
                  {{"AddItem", {"C:\\A.EXE", "", "", "", "", "", "C:\\"}}}}));

TEST(ProgmanParse, MalformedTextsAreRefusedWhole) {
  const char* texts[] = {
      "",
      "   ",
      "CreateGroup(Games)",
      "[CreateGroup(Games)",
      "[CreateGroup(Games]",
      "[CreateGroup(\"Games)]",
      "[CreateGroup(\"Games\"x)]",
      "[CreateGroup(Ga\"mes)]",
      "[CreateGroup(Ga(mes)]",
      "[CreateGroup(Ga]mes)]",
      "[(Games)]",
      "[CreateGroup(Games)] trailing",
      "[CreateGroup(Games)][AddItem(C:\\A.EXE,A]",
  };
  for (const char* text : texts) {
    std::vector<ProgmanCommand> commands{{"stale", {}}};
    std::string error;
    EXPECT_FALSE(ParseProgmanCommands(text, commands, error)) << text;
    EXPECT_TRUE(commands.empty()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
