// The deal and the draw as whole operations, on GameState alone: what they take from the deck and
// what their records say.
#include "game/engine/hand_operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/engine/deal_rules.h"
#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"

namespace {

// The count lives at namespace scope because DealHand is handed CountedSeed by name, with nothing
// to carry state in. SetUp sets it back to zero before each test.
int seedsAsked = 0;
uint32_t CountedSeed() {
  ++seedsAsked;
  return 7;
}

class HandOperations : public ::testing::Test {
 protected:
  // The state is replaced before the deck is built: the assignment resets all of gameState, a deck
  // already laid out there included.
  void SetUp() override {
    gameState = GameState{};
    BuildStartingDeck();
    seedsAsked = 0;
  }
};

// firstPos is the deck position slot 1 must receive; slot n then gets firstPos + n - 1.
struct DealCase {
  int16_t deckPosBefore;
  bool reshuffled;
  int16_t firstPos;
};

class DealFrom : public HandOperations, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealFrom, DealsFiveInSlotOrderAndShufflesOnlyFromTheLimit) {
  const DealCase& c = GetParam();
  gameState.deckPos = c.deckPosBefore;
  // Every hold mark starts set, so the check in the loop shows that the deal itself clears them.
  gameState.held.fill(true);
  const DealRecord deal = DealHand(CountedSeed);
  EXPECT_FALSE(deal.refused);
  EXPECT_EQ(deal.reshuffled, c.reshuffled);
  EXPECT_EQ(seedsAsked, c.reshuffled ? 1 : 0);
  for (int16_t slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(deal.cards[slot], c.firstPos + slot - 1);
    EXPECT_EQ(gameState.hand[slot], c.firstPos + slot - 1);
    EXPECT_FALSE(gameState.held[slot]);
  }
  // deckPos names the last card taken, not the next one: from 41 the deal takes 42 to 46 and
  // leaves 46.
  EXPECT_EQ(gameState.deckPos, c.firstPos + 4);
  EXPECT_EQ(gameState.phase, GamePhase::Holding);
  EXPECT_EQ(ReshuffleDue(static_cast<std::size_t>(c.deckPosBefore)), c.reshuffled);
}

// The limit is inclusive: a deal at kReshuffleAt already shuffles and starts again from position
// 1.
INSTANTIATE_TEST_SUITE_P(Positions, DealFrom,
                         ::testing::Values(DealCase{0, false, 1}, DealCase{41, false, 42},
                                           DealCase{kReshuffleAt, true, 1}, DealCase{51, true, 1}));

TEST_F(HandOperations, RefusedOperationsChangeNothing) {
  gameState.phase = GamePhase::Holding;
  gameState.deckPos = 10;
  EXPECT_TRUE(DealHand(CountedSeed).refused);
  EXPECT_EQ(gameState.deckPos, 10);

  gameState.maxDiscards = 2;
  const DrawRecord tooMany = DrawReplacements();
  EXPECT_EQ(tooMany.start, DrawStart::TooManyDiscards);
  EXPECT_EQ(tooMany.cards, SlotCards{});
  EXPECT_EQ(gameState.deckPos, 10);
  EXPECT_EQ(gameState.phase, GamePhase::Holding);

  // maxDiscards is still 2 here, yet the answer is NotHolding, so the phase is checked before the
  // discards are counted.
  gameState.phase = GamePhase::AwaitingDeal;
  EXPECT_EQ(DrawReplacements().start, DrawStart::NotHolding);
  EXPECT_EQ(gameState.score, 0);
}

TEST_F(HandOperations, DrawReplacesTheUnheldSlotsAndScoresTheHand) {
  // Positions 1..5 are the diamonds 2 to 6 (a straight flush); 6 and 7 the diamonds 7 and 8.
  DealHand(CountedSeed);
  // Index 0 stands for no slot. Slots 3 and 5 are not held, so they take the next two positions, 6
  // and 7, in slot order.
  gameState.held = {false, true, true, false, true, false};
  const DrawRecord draw = DrawReplacements();
  EXPECT_EQ(draw.start, DrawStart::Accepted);
  // The record names just the cards drawn, with 0 for a held slot, while hand keeps all five
  // positions.
  EXPECT_EQ(draw.cards, (SlotCards{0, 0, 0, 6, 0, 7}));
  EXPECT_EQ(gameState.hand, (std::array<int16_t, 6>{0, 1, 2, 6, 4, 7}));
  // 2, 3, 7, 5, 8 of diamonds: a flush.
  EXPECT_EQ(draw.points, 50);
  EXPECT_EQ(draw.result.name, "Flush");
  EXPECT_EQ(gameState.statistics.flush, 1);
  EXPECT_EQ(gameState.score, 50);
  EXPECT_EQ(gameState.phase, GamePhase::AwaitingDeal);
}

// The chooser's calls: the slot asked, and how many cards were taken by then.
std::vector<std::pair<int16_t, int>> chooserCalls;
uint8_t JokerThenStop(const SlotCards& taken, int16_t slot) {
  int count = 0;
  for (int16_t s = 1; s <= 5; ++s) count += taken[s] != 0 ? 1 : 0;
  chooserCalls.emplace_back(slot, count);
  return slot == 1 ? 'F' : 'c';  // the first card becomes a joker, then cheat mode ends
}

TEST_F(HandOperations, TheChooserSeesEachCardAsItIsTakenUntilCheatModeEnds) {
  chooserCalls.clear();
  gameState.cheatMode = true;
  DealHand(CountedSeed, JokerThenStop);
  // The call comes after the slot's card is taken, so slot 2 sees two cards. The 'c' given there
  // ends the asking, and slots 3 to 5 are dealt without a call.
  EXPECT_EQ(chooserCalls, (std::vector<std::pair<int16_t, int>>{{1, 1}, {2, 2}}));
  // The choice is written into the deck at the position dealt, so hand still refers to position 1.
  EXPECT_EQ(gameState.deck[1], JokerCard);
  EXPECT_TRUE(gameState.firstJokerDealt);
  EXPECT_EQ(gameState.firstJokerPos, 1);
  EXPECT_FALSE(gameState.cheatMode);
}

}  // namespace
