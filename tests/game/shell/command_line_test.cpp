/*
 * Each case stores an argument list with SetCommandLine, runs ParseCommandLine and compares the
 * three mode flags in the global gameState with the expected ones.
 */
#include "game/shell/command_line.h"

#include <gtest/gtest.h>

#include "game/engine/game_state.h"

namespace {

struct SwitchCase {
  std::vector<std::string> arguments;
  bool debug;
  bool cheat;
  bool train = false;
};

class ParseCommandLineTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(ParseCommandLineTest, OnlyTheExactFirstArgumentCounts) {
  const SwitchCase& c = GetParam();
  // Every flag starts as the opposite of what is expected, so the parser has to write all three,
  // clearing as well as setting. A flag it left alone would fail the case.
  gameState.debugMode = !c.debug;
  gameState.cheatMode = !c.cheat;
  gameState.trainMode = !c.train;
  SetCommandLine(c.arguments);
  ParseCommandLine();
  EXPECT_EQ(gameState.debugMode, c.debug);
  EXPECT_EQ(gameState.cheatMode, c.cheat);
  EXPECT_EQ(gameState.trainMode, c.train);
}

// Matching is by case and whole length: "/DEBU" and "/DEBUGX" both fail. In "/CHEAT", "/DEBUG",
// "more" only cheat mode comes on, and a switch in second place, as after "/SG", has no effect.
INSTANTIATE_TEST_SUITE_P(
    Switches, ParseCommandLineTest,
    testing::Values(SwitchCase{{}, false, false}, SwitchCase{{"/DEBUG"}, true, false},
                    SwitchCase{{"/CHEAT"}, false, true},
                    SwitchCase{{"/CHEAT", "/DEBUG", "more"}, false, true},
                    SwitchCase{{"/SG", "/CHEAT"}, false, false},
                    SwitchCase{{"/debug"}, false, false}, SwitchCase{{"/Cheat"}, false, false},
                    SwitchCase{{"/DEBUGX"}, false, false}, SwitchCase{{"/DEBU"}, false, false},
                    SwitchCase{{"/SG"}, false, false}, SwitchCase{{"XDEBUG"}, false, false},
                    SwitchCase{{"/TRAIN", "x"}, false, false, true},
                    SwitchCase{{"/train"}, false, false}, SwitchCase{{"/TRAINS"}, false, false},
                    SwitchCase{{"/ADVISE", "/TRAIN"}, false, false}));

// The second SetCommandLine replaces the first list.
TEST(FirstArgumentTest, EmptyWithoutArguments) {
  SetCommandLine({});
  EXPECT_EQ(FirstArgument(), "");
  SetCommandLine({"/SG", "x"});
  EXPECT_EQ(FirstArgument(), "/SG");
}

}  // namespace
