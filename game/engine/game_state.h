// The one global record of the game and the types it is made of.
#pragma once

#include <array>
#include <cstdint>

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

constexpr uint8_t NoCommandKey = 'X';
constexpr uint8_t EscapeKey = 27;

struct MouseStatus {
  bool present = false;
  int16_t buttonCount = 0;
};

struct MouseEvent {
  int16_t conditionMask = 0;  // bit 1 (2): left button pressed; 0: nothing pending
  int16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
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
  // Command line and input state.
  bool debugMode = false;
  bool cheatMode = false;
  bool showOfferAtStart = false;
  bool mouseInstalled = false;
  MouseStatus mouseStatus;
  MouseEvent mouseEvent;  // written by the mouse driver's event handler at any moment
  uint8_t currentKey = NoCommandKey;
  uint8_t closeRequested = 0;
};

extern GameState gameState;
