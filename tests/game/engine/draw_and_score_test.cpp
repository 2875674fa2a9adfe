// The draw's decisions and the counting of results, on GameState alone: no screen, no sound.
#include "game/engine/draw_and_score.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "game/engine/game_state.h"

namespace {

// The counters in the order of the statistics screen.
std::array<int16_t, 11> Counters(const Statistics& s) {
  // Positions in this array are what ResultCase::counter refers to: 9 is One Pair and 10 is the
  // loser count.
  return {s.royalFlush, s.straightFlush, s.fiveOfAKind, s.fourOfAKind, s.fullHouse, s.flush,
          s.straight,   s.threeOfAKind,  s.twoPairs,    s.onePair,     s.loser};
}

struct ResultCase {
  int16_t points;
  std::string_view name;
  int counter;  // index into Counters
};

TEST(CountResult, EachResultCountsOnceUnderItsOwnName) {
  for (const ResultCase c : {
           ResultCase{500, "Royal Flush", 0},
           ResultCase{200, "Straight Flush", 1},
           ResultCase{150, "Five of a Kind", 2},
           ResultCase{100, "Four of a Kind", 3},
           ResultCase{75, "Full House", 4},
           ResultCase{50, "Flush", 5},
           ResultCase{25, "Straight", 6},
           ResultCase{15, "Three of a Kind", 7},
           ResultCase{10, "Two Pairs", 8},
           ResultCase{5, "One Pair", 9},
           // Anything that names no winning category is a loss, whatever the number.
           ResultCase{-5, "You Lose", 10},
           ResultCase{0, "You Lose", 10},
           ResultCase{7, "You Lose", 10},
       }) {
    SCOPED_TRACE(c.points);
    // CountResult adds to the global statistics, so each case starts from an empty state.
    gameState = GameState{};
    gameState.statistics.onePair = 3;  // earlier hands stay counted
    const CountedResult result = CountResult(c.points);
    EXPECT_EQ(result.name, c.name);
    // The loser flag must agree with the counter: true for index 10 and false for every winning
    // category.
    EXPECT_EQ(result.loser, c.counter == 10);
    std::array<int16_t, 11> expected{};
    // Carries over the three pairs set above, so the One Pair case expects 4 there and every other
    // case still expects 3.
    expected[9] = 3;
    ++expected[c.counter];
    // Comparing all eleven counters also catches a result that was counted twice or under a second
    // name.
    EXPECT_EQ(Counters(gameState.statistics), expected);
  }
}

struct DrawCase {
  GamePhase phase;
  int held;  // slots 1..held are held
  int16_t maxDiscards;
  DrawStart start;
  GamePhase after;
};

TEST(StartDraw, RefusesOutsideAHandAndOverTheDiscardLimitOnly) {
  using P = GamePhase;
  using D = DrawStart;
  // The discards are 5 minus the held cards. With a limit of 3, holding 2 discards 3 and is
  // accepted, while holding 1 discards 4 and is refused. A limit of -1 refuses even a draw that
  // discards nothing. The first two rows allow 5 discards, so only the phase can be the reason for
  // their refusal.
  for (const DrawCase c : {
           DrawCase{P::AwaitingDeal, 0, 5, D::NotHolding, P::AwaitingDeal},
           DrawCase{P::ConfirmingExit, 0, 5, D::NotHolding, P::ConfirmingExit},
           DrawCase{P::Holding, 0, 5, D::Accepted, P::AwaitingDeal},
           DrawCase{P::Holding, 2, 3, D::Accepted, P::AwaitingDeal},  // exactly the limit
           DrawCase{P::Holding, 1, 3, D::TooManyDiscards, P::Holding},
           DrawCase{P::Holding, 5, 0, D::Accepted, P::AwaitingDeal},  // nothing discarded
           DrawCase{P::Holding, 4, 0, D::TooManyDiscards, P::Holding},
           DrawCase{P::Holding, 5, -1, D::TooManyDiscards, P::Holding},
       }) {
    SCOPED_TRACE(testing::Message() << c.held << " held, limit " << c.maxDiscards);
    gameState = GameState{};
    gameState.phase = c.phase;
    gameState.maxDiscards = c.maxDiscards;
    // Slots count from 1, so index 0 is left alone.
    for (int slot = 1; slot <= c.held; ++slot) gameState.held[slot] = true;
    const auto heldBefore = gameState.held;
    EXPECT_EQ(StartDraw(), c.start);
    // Only an accepted draw moves the phase on; a refused one leaves the player where they were.
    EXPECT_EQ(gameState.phase, c.after);
    // StartDraw must not clear the held flags, whether it accepts or refuses.
    EXPECT_EQ(gameState.held, heldBefore);
  }
}

}  // namespace
