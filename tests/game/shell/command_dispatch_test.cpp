/*
 * These tests turn screen points, keys and mouse events into command letters and check what each
 * letter does in each game phase. DispatchTest gives every test a fresh screen, a stored table
 * layout and a default gameState. The tests then call HitTestClick, HandleKey, DispatchCommand or
 * HandleClick directly and judge them by return value, changed argument, screen pixels and the
 * host clock.
 */
#include "game/shell/command_dispatch.h"

#include <gtest/gtest.h>

#include <cctype>

#include "game/engine/game_state.h"
#include "game/platform/graphics.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/table_layout.h"
#include "host/host.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

// Only the screen, the layout and gameState are renewed here. currentMessage and mouseEvent are
// globals that outlive a test, so a test that reads them must set them first.
class DispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    FreshScreen();
    StoreTableLayout();
    gameState = GameState{};
  }
};

struct HitCase {
  int16_t x, y;
  GamePhase phase;
  uint8_t letter;
};

// DispatchTest already brings in testing::Test, so only WithParamInterface is added. TestWithParam
// would bring in a second Test base.
class HitTestClickTest : public DispatchTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTestClickTest, PointGivesItsLetter) {
  const HitCase& c = GetParam();
  gameState.phase = c.phase;
  EXPECT_EQ(HitTestClick(c.x, c.y), c.letter) << c.x << "," << c.y;
}

constexpr GamePhase kDeal = GamePhase::AwaitingDeal;
constexpr GamePhase kHold = GamePhase::Holding;
constexpr GamePhase kExit = GamePhase::ConfirmingExit;

// Right and bottom edges count as inside: a button at 103, 285 of 45 by 48 reaches 103 + 45 = 148
// and 285 + 48 = 333, so 148 hits and 149 misses. The same sum for the 80 by 30 OK button at 203,
// 193 gives its last point, 283, 223.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTestClickTest,
    testing::Values(
        // Both edges of a button belong to it.
        HitCase{103, 285, kDeal, 'H'}, HitCase{148, 333, kDeal, 'H'},
        HitCase{149, 300, kDeal, NoCommandKey}, HitCase{102, 300, kDeal, NoCommandKey},
        HitCase{180, 310, kHold, 'Q'}, HitCase{230, 300, kDeal, 'S'}, HitCase{290, 300, kDeal, 'T'},
        HitCase{340, 300, kDeal, 'C'},
        HitCase{390, 300, kDeal, NoCommandKey},  // the empty place between Cash and About
        HitCase{450, 300, kDeal, 'B'}, HitCase{533, 333, kDeal, 'O'}, HitCase{500, 170, kHold, 'D'},
        HitCase{525, 259, kHold, 'W'}, HitCase{500, 204, kHold, NoCommandKey},
        // Cards and hold labels.
        HitCase{120, 150, kHold, '1'}, HitCase{177, 250, kHold, '1'}, HitCase{150, 255, kHold, '1'},
        HitCase{220, 200, kDeal, '2'}, HitCase{457, 260, kHold, '5'},
        HitCase{458, 260, kHold, NoCommandKey}, HitCase{180, 255, kHold, NoCommandKey},
        HitCase{400, 261, kHold, NoCommandKey},
        // The confirmation tests its two buttons only.
        HitCase{203, 193, kExit, 'K'}, HitCase{283, 223, kExit, 'K'}, HitCase{353, 193, kExit, 'E'},
        HitCase{433, 223, kExit, 'E'}, HitCase{300, 200, kExit, NoCommandKey},
        HitCase{180, 310, kExit, NoCommandKey}, HitCase{150, 200, kExit, NoCommandKey}));

TEST_F(DispatchTest, TableButtonsStandWhereTheLayoutPutsThem) {
  const std::pair<uint8_t, ScreenRect> places[] = {
      {'H', TableLayout.help},    {'Q', TableLayout.quit}, {'S', TableLayout.sound},
      {'T', TableLayout.stats},   {'C', TableLayout.cash}, {'B', TableLayout.about},
      {'O', TableLayout.options}, {'D', TableLayout.deal}, {'W', TableLayout.draw}};
  for (const auto& [letter, rect] : places) {
    const ButtonRect& b = TableButton(letter);
    EXPECT_EQ(b.letter, letter);
    EXPECT_EQ(b.x, rect.x) << letter;
    EXPECT_EQ(b.y, rect.y) << letter;
    EXPECT_EQ(b.width, rect.width) << letter;
    EXPECT_EQ(b.height, rect.height) << letter;
    // The marked letter is the command letter.
    ASSERT_GE(b.hotKey, 0);
    EXPECT_EQ(std::toupper(b.label[b.hotKey]), letter) << b.label;
    // The middle of the button must lead back to the same letter, which ties the drawn place to
    // the click test.
    EXPECT_EQ(HitTestClick(b.x + b.width / 2, b.y + b.height / 2), letter);
  }
  // A letter without a button yields an entry with an empty label.
  EXPECT_EQ(TableButton('X').label, "");
}

// HandleKey changes its argument through a reference, so each key is copied first. Only a to z may
// change: '[' comes right after 'Z', and 0x48 + 0x80 = 200 lies outside ASCII.
TEST_F(DispatchTest, KeysAreUpCasedInPlace) {
  for (const auto& [key, after] : {std::pair<uint8_t, uint8_t>{'x', 'X'},
                                   {'a', 'A'},
                                   {'[', '['},
                                   {'X', 'X'},
                                   {0x48 + 0x80, 0x48 + 0x80}}) {
    uint8_t k = key;
    HandleKey(k);
    EXPECT_EQ(k, after);
  }
}

// An unchanged clock and screen show that a refused letter neither waits nor draws. The letter
// must also come back as it was, because DispatchCommand can rewrite it.
TEST_F(DispatchTest, OnlyOkAndCancelActInTheConfirmation) {
  gameState.phase = GamePhase::ConfirmingExit;
  const std::vector<uint8_t> before = ScreenCopy();
  const uint64_t start = host::NowMs();
  for (uint8_t letter :
       std::initializer_list<uint8_t>{'H', 'Q', 'S', 'T', 'C', 'B', 'O', 'D', 'W', 'X', 27}) {
    uint8_t l = letter;
    EXPECT_EQ(DispatchCommand(l, false), 0);
    EXPECT_EQ(l, letter);
  }
  EXPECT_EQ(host::NowMs(), start);
  EXPECT_TRUE(ScreenCopy() == before);

  // With false as second argument CANCEL returns 0 and turns the letter into EscapeKey; with true
  // it returns 1 and leaves the letter alone. The two presses together must take at least 1200 ms,
  // 600 for each.
  uint8_t cancel = 'E';
  EXPECT_EQ(DispatchCommand(cancel, false), 0);
  EXPECT_EQ(cancel, EscapeKey);
  cancel = 'E';
  EXPECT_EQ(DispatchCommand(cancel, true), 1);
  EXPECT_EQ(cancel, 'E');
  // CANCEL is pressed and drawn raised again.
  EXPECT_GE(host::NowMs() - start, 1200u);
  // Light at the top left and shade at the top right, 353 + 80 = 433, mark a raised button. A
  // sunken one has these two colours swapped.
  EXPECT_EQ(GetPixel(353, 193), 15);
  EXPECT_EQ(GetPixel(433, 193), 8);
}

TEST_F(DispatchTest, ConfirmationLettersDoNothingAtTheTable) {
  const std::vector<uint8_t> before = ScreenCopy();
  for (uint8_t letter : std::initializer_list<uint8_t>{'K', 'E'}) {
    uint8_t l = letter;
    EXPECT_EQ(DispatchCommand(l, true), 0);
    EXPECT_EQ(l, letter);
  }
  EXPECT_TRUE(ScreenCopy() == before);
}

TEST_F(DispatchTest, DigitBeforeTheDealAsksForADeal) {
  for (GamePhase phase : {GamePhase::AwaitingDeal, GamePhase::ConfirmingExit}) {
    gameState.phase = phase;
    // Cleared on each pass, so that the 5 left by the first phase cannot satisfy the check for the
    // second.
    currentMessage = 0;
    uint8_t digit = '3';
    const uint64_t start = host::NowMs();
    EXPECT_EQ(DispatchCommand(digit, false), 0);
    EXPECT_EQ(currentMessage, 5);
    EXPECT_EQ(host::NowMs() - start, 500u);  // the error buzz
  }
}

TEST_F(DispatchTest, ClickHandlerTakesOnlyTheLeftPress) {
  // The point lies on Quit, so the 0 comes from the condition mask and not from a miss. The event
  // stays unconsumed.
  mouseEvent = MouseEvent{8, 2, 180, 310};
  EXPECT_EQ(HandleClick(), 0);
  EXPECT_EQ(mouseEvent.conditionMask, 8);

  // A left press is consumed even where it hits nothing: the mask goes to 0, so the same press is
  // not handled twice.
  mouseEvent = MouseEvent{2, 1, 600, 20};
  EXPECT_EQ(HandleClick(), 0);
  EXPECT_EQ(mouseEvent.conditionMask, 0);
}

TEST_F(DispatchTest, DebugModeWritesTheClickPoint) {
  gameState.debugMode = true;
  SetColor(14);
  EXPECT_EQ(HitTestClick(600, 20), NoCommandKey);
  int yellow = 0;
  // The area scanned is one line of 13 characters, 8 by 8 pixels each, from 1, 1. Colour 14 is set
  // beforehand so that the text can be told from the black screen.
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8 * 13; ++x) yellow += GetPixel(x, y) == 14;
  }
  EXPECT_GT(yellow, 40);
  gameState.debugMode = false;
  FreshScreen();
  HitTestClick(600, 20);
  for (int x = 0; x < 120; ++x) ASSERT_EQ(GetPixel(x, 4), 0);
}

}  // namespace
