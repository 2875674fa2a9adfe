// The one global record of the game and the types it is made of.
#pragma once

#include <array>
#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(ENGINE);

struct Card {
  uint8_t suit = 0;  // 1 diamonds, 2 hearts, 3 clubs, 4 spades; 0 the joker
  uint8_t rank = 0;  // 2..10, 'J', 'Q', 'K', 'A'; 1 the joker
};
constexpr Card JokerCard{0, 1};
inline bool operator==(Card a, Card b) {
  return a.suit == b.suit && a.rank == b.rank;
}

enum class GamePhase : char {
  AwaitingDeal = 'D',
  Holding = 'R',
  ConfirmingExit = 'X',
  InOptions = 'O',
};

struct Statistics {
  int16_t royalFlush = 0;
  int16_t straightFlush = 0;
  int16_t fiveOfAKind = 0;
  int16_t fourOfAKind = 0;
  int16_t fullHouse = 0;
  int16_t flush = 0;
  int16_t straight = 0;
  int16_t threeOfAKind = 0;
  int16_t twoPairs = 0;
  int16_t onePair = 0;
  int16_t loser = 0;
};

// Arrays keep the 1-based numbering of the game: element 0 is unused.
struct GameState {
  GamePhase phase = GamePhase::AwaitingDeal;
  std::array<Card, 55> deck{};  // positions 1..54
  int16_t deckPos = 0;
  std::array<int16_t, 6> hand{};  // slots 1..5: deck positions
  std::array<bool, 6> held{};     // slots 1..5
  bool firstJokerDealt = false;
  int16_t firstJokerPos = 0;
  bool secondJokerDealt = false;
  int16_t secondJokerPos = 0;
  std::array<std::array<Card, 5>, 14> referenceCards{};  // [rank index 1..13][suit 1..4]
  double score = 0;
  Statistics statistics;
  uint8_t soundOn = 1;  // effects play only when exactly 1
  int16_t maxDiscards = 5;
  // The command line's modes. The input state (the mouse and its event, the current key, the
  // close request) belongs to the mouse module and the polling loop of the toolkit.
  bool debugMode = false;
  bool cheatMode = false;
  bool showOfferAtStart = false;
  bool adviseMode = false;  // the best hold is shown after each deal
  bool trainMode = false;   // each hold played is graded after its draw
};

extern GameState gameState;
