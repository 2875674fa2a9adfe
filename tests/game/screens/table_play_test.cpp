// The deal, the holds and the draw on the headless table: what they leave in the game state, on
// the screen and in the logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/cards/card_images.h"
#include "game/engine/deck.h"
#include "game/engine/deck_order.h"
#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"
#include "game/platform/graphics.h"
#include "game/screens/table_pictures.h"
#include "game/screens/table_play.h"
#include "game/toolkit/hex_picture.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/table_layout.h"
#include "host/host.h"
#include "tests/game/engine/headless_world.h"

namespace {

using test_world::Tone;

constexpr Card Joker = JokerCard;

class Table : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartTable(""); }
  // A fresh machine with script, the table's pictures ready.
  static void StartTable(std::string_view script) {
    test_world::RestartHeadless(script);
    int16_t driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    InitCardImages();
    InitTablePictures();
    StoreTableLayout();
    InitTable();
  }
  void SetUp() override {
    gameState = GameState{};
    InitTable();
  }

  // Puts the given cards on top of a fresh starting deck, position 1 first. A card the deck no
  // longer holds is written in, as the card chooser would.
  static void StackDeck(std::initializer_list<Card> top) {
    BuildStartingDeck();
    auto& deck = gameState.deck;
    int16_t pos = 1;
    for (Card card : top) {
      const auto found = std::find(deck.begin() + pos, deck.end(), card);
      if (found == deck.end()) {
        deck[pos] = card;
      } else {
        std::swap(deck[pos], *found);
      }
      ++pos;
    }
  }

  static void Hold(std::initializer_list<int16_t> slots) {
    for (int16_t slot : slots) ToggleHold(slot);
  }
};

// The tones that lasted: a hold toggle's tone lasts only as long as its redraw, no virtual time.
std::vector<Tone> HeardSince(uint64_t fromMs) {
  auto tones = test_world::TonesSince(fromMs);
  std::erase_if(tones, [](const Tone& tone) { return tone.lengthMs == 0; });
  return tones;
}

bool ShowsPicture(TablePicture picture, int16_t x, int16_t y) {
  const uint8_t* image = TablePictureImage(picture);
  const int16_t w = ImageWidth(image), h = ImageHeight(image);
  std::vector<uint8_t> shown(ImageSize(x, y, x + w - 1, y + h - 1));
  GetImage(x, y, x + w - 1, y + h - 1, shown.data());
  const size_t bytes = 4 + size_t(h) * 4 * ((w + 7) / 8);
  return std::memcmp(shown.data(), image, bytes) == 0;
}

TEST_F(Table, FirstDealShowsPositionsOneToFive) {
  const uint64_t start = host::NowMs();
  Deal();
  EXPECT_EQ(gameState.hand, (std::array<int16_t, 6>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(gameState.deckPos, 5);
  EXPECT_EQ(gameState.phase, GamePhase::Holding);
  EXPECT_EQ(currentMessage, 7);
  EXPECT_TRUE(ShowsPicture(TablePicture::NeutralFace, 130, 60));
  // One card every half second, each with its click.
  const auto tones = test_world::TonesSince(start);
  ASSERT_EQ(tones.size(), 5u);
  for (size_t i = 0; i < tones.size(); ++i) EXPECT_EQ(tones[i], (Tone{500 + 530 * i, 30, 200}));
}

TEST_F(Table, DealFromFortyTwoOnReshufflesFirst) {
  struct Case {
    int16_t deckPos;
    int16_t firstDealt;
    bool reshuffled;
  };
  for (const Case c :
       {Case{40, 41, false}, Case{41, 42, false}, Case{42, 1, true}, Case{51, 1, true}}) {
    SCOPED_TRACE(c.deckPos);
    gameState.phase = GamePhase::AwaitingDeal;
    gameState.deckPos = c.deckPos;
    const auto before = gameState.deck;
    Deal();
    for (int16_t slot = 1; slot <= 5; ++slot)
      EXPECT_EQ(gameState.hand[slot], c.firstDealt + slot - 1);
    EXPECT_EQ(gameState.deckPos, c.firstDealt + 4);
    EXPECT_EQ(gameState.deck != before, c.reshuffled);
  }
}

TEST_F(Table, SecondDealIsRefusedWithTheBuzz) {
  Deal();
  const auto hand = gameState.hand;
  const uint64_t start = host::NowMs();
  Deal();
  EXPECT_EQ(currentMessage, 3);
  EXPECT_EQ(gameState.hand, hand);
  EXPECT_EQ(gameState.deckPos, 5);
  EXPECT_EQ(test_world::TonesSince(start), (std::vector<Tone>{{0, 500, 200}}));
}

TEST_F(Table, JokersAreRecordedInSlotOrder) {
  StackDeck({{1, 5}, Joker, {3, 9}, Joker, {4, 'K'}});
  Deal();
  EXPECT_TRUE(gameState.firstJokerDealt);
  EXPECT_EQ(gameState.firstJokerPos, 2);
  EXPECT_TRUE(gameState.secondJokerDealt);
  EXPECT_EQ(gameState.secondJokerPos, 4);
}

TEST_F(Table, DiscardedJokersLeaveTheTracking) {
  struct Case {
    const char* name;
    std::initializer_list<int16_t> held;
    Card drawn;  // the card at position 6, the first one drawn
    bool first, second;
    int16_t firstPos, secondPos;
    int16_t points;
  };
  // Dealt: 5D, joker, 9C, joker, KS; drawn from 6 on: the case's card, then 2H, 3S, 7D.
  const Case cases[] = {
      {"first of two discarded", {1, 3, 4, 5}, {2, 'Q'}, true, false, 4, 0, 5},
      {"second of two discarded", {1, 2, 3, 5}, {2, 'Q'}, true, false, 2, 0, 5},
      {"both discarded", {1, 3, 5}, {2, 'Q'}, false, false, 0, 0, -5},
      {"a joker drawn for a joker", {1, 3, 4, 5}, Joker, true, true, 4, 6, 15},
      {"both discarded, one drawn again", {1, 3, 5}, Joker, true, false, 6, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gameState.phase = GamePhase::AwaitingDeal;
    gameState.deckPos = 0;
    StackDeck({{1, 5}, Joker, {3, 9}, Joker, {4, 'K'}, c.drawn, {2, 2}, {4, 3}, {1, 7}});
    Deal();
    Hold(c.held);
    const double score = gameState.score;
    DrawCards();
    EXPECT_EQ(gameState.firstJokerDealt, c.first);
    EXPECT_EQ(gameState.secondJokerDealt, c.second);
    EXPECT_EQ(gameState.firstJokerPos, c.firstPos);
    EXPECT_EQ(gameState.secondJokerPos, c.secondPos);
    EXPECT_EQ(gameState.score - score, c.points);
  }
}

TEST_F(Table, TooManyDiscardsAreRefusedAndTheHandStaysInPlay) {
  gameState.maxDiscards = 3;
  Deal();
  const auto hand = gameState.hand;
  Hold({2});
  const uint64_t start = host::NowMs();
  DrawCards();
  EXPECT_EQ(host::NowMs() - start, 500u + 5000u);
  EXPECT_EQ(HeardSince(start), (std::vector<Tone>{{0, 500, 200}}));
  EXPECT_EQ(gameState.phase, GamePhase::Holding);
  EXPECT_EQ(gameState.hand, hand);
  EXPECT_EQ(gameState.deckPos, 5);
  EXPECT_EQ(currentMessage, 7);
  EXPECT_EQ(gameState.statistics.loser + gameState.statistics.onePair, 0);

  Hold({4});
  DrawCards();
  EXPECT_EQ(gameState.phase, GamePhase::AwaitingDeal);
  EXPECT_EQ(gameState.deckPos, 8);
  EXPECT_EQ(currentMessage, 6);
}

TEST_F(Table, ALosingHandCostsFivePointsWithTheSadFace) {
  StackDeck({{1, 2}, {2, 7}, {3, 9}, {4, 'J'}, {1, 'K'}});
  Deal();
  Hold({1, 2, 3, 4, 5});
  const uint64_t start = host::NowMs();
  DrawCards();
  EXPECT_EQ(gameState.score, -5);
  EXPECT_EQ(gameState.statistics.loser, 1);
  EXPECT_EQ(gameState.deckPos, 5);
  EXPECT_TRUE(ShowsPicture(TablePicture::SadFace, 130, 60));
  // The error buzz, then the losing buzz: 2.5 s of 200 Hz before the result is written.
  EXPECT_EQ(HeardSince(start), (std::vector<Tone>{{0, 500, 200}, {500, 2000, 200}}));
  const auto texts = test_world::TextsSince(start + 2500);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "193 82 0 default Hand Result:  -5  You Lose"),
            texts.end());

  // The next deal puts the neutral face back and clears the result line.
  Deal();
  EXPECT_TRUE(ShowsPicture(TablePicture::NeutralFace, 130, 60));
  EXPECT_EQ(GetPixel(200, 85), 7);
}

TEST_F(Table, AWinningHandIsCountedAfterTheTune) {
  StackDeck({{1, 'Q'}, {2, 'Q'}, {3, 4}, {4, 'J'}, {1, 'K'}, {3, 'Q'}, {2, 4}});
  Deal();
  Hold({1, 2, 3});
  const uint64_t start = host::NowMs();
  DrawCards();
  EXPECT_EQ(gameState.score, 75);
  EXPECT_EQ(gameState.statistics.fullHouse, 1);
  EXPECT_EQ(gameState.statistics.loser, 0);
  EXPECT_TRUE(ShowsPicture(TablePicture::SmilingFace, 130, 60));
  const uint64_t tune = 2 * 530 + 4800;
  EXPECT_EQ(host::NowMs() - start, tune);
  const auto texts = test_world::TextsSince(start + tune);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "193 82 0 default Hand Result:  75  Full House"),
            texts.end());
  // After the draw the holds are frozen.
  ToggleHold(1);
  EXPECT_EQ(currentMessage, 5);
}

TEST_F(Table, HoldsToggleOnlyWhileAHandIsInPlay) {
  ToggleHold(3);
  EXPECT_EQ(currentMessage, 5);
  EXPECT_FALSE(gameState.held[3]);
  Deal();
  const uint64_t start = host::NowMs();
  Hold({3, 5, 3});
  EXPECT_EQ(test_world::TonesSince(start), (std::vector<Tone>(3, Tone{0, 0, 200})));
  EXPECT_EQ(gameState.held, (std::array<bool, 6>{false, false, false, false, false, true}));
  EXPECT_EQ(GetPixel(TableLayout.holdX[5] + 5, 250), 9);
  EXPECT_EQ(GetPixel(TableLayout.holdX[3] + 5, 250), 7);
}

// F five times gives five jokers, the top hand; then C (upper case) changes nothing, 2 makes a two
// of diamonds and c (lower case) ends the chooser for the rest of the run.
TEST_F(Table, CardChooserSetsTheDeckAndEndsOnLowerCaseC) {
  StartTable("type FFFFF\ntype C2c\n");
  gameState.cheatMode = true;
  Deal();
  for (int16_t pos = 1; pos <= 5; ++pos) EXPECT_EQ(gameState.deck[pos], Joker);
  EXPECT_TRUE(gameState.firstJokerDealt && gameState.secondJokerDealt);
  Hold({1, 2, 3, 4, 5});
  DrawCards();
  EXPECT_EQ(gameState.statistics.royalFlush, 1);

  const Card sixth = gameState.deck[6], eighth = gameState.deck[8];
  Deal();
  EXPECT_EQ(gameState.deck[6], sixth);
  EXPECT_EQ(gameState.deck[7], (Card{1, 2}));
  EXPECT_EQ(gameState.deck[8], eighth);
  EXPECT_FALSE(gameState.cheatMode);
}

}  // namespace
