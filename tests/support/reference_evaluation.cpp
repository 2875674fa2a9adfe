/*
 * Scores the five cards of gameState.hand by plain counting, and finds the best score of a hand
 * with jokers by trying substitutes in turn. TallyCard adds one card to the global handTally,
 * ReferenceEvaluateHand turns the counts into flags and then points, and ReferenceBestJokerPoints
 * repeats that for the substitutes it writes into gameState.deck. Counts and flags only
 * accumulate, so ResetTally has to run between evaluations.
 */
#include "tests/support/reference_evaluation.h"

#include "game/engine/game_state.h"
#include "game/engine/hand_evaluation.h"

HandTally handTally;

// The slot values survive the reset, since TallyCard overwrites them for each natural card.
void ResetTally() {
  const auto value = handTally.value;
  handTally = HandTally{};
  handTally.value = value;
}

void TallyCard(int16_t pos, int16_t slot) {
  const Card card = gameState.deck[pos];
  if (card.rank >= 2 && card.rank <= 10) {
    ++handTally.rankCount[card.rank];
    handTally.value[slot] = card.rank;
  } else if (card.rank == 'J') {
    ++handTally.rankCount[11];
    handTally.value[slot] = 11;
  } else if (card.rank == 'Q') {
    ++handTally.rankCount[12];
    handTally.value[slot] = 12;
  } else if (card.rank == 'K') {
    ++handTally.rankCount[13];
    handTally.value[slot] = 13;
  } else if (card.rank == 'A') {
    // An ace is counted as rank 1 but valued 14, high until the evaluation finds a two beside it.
    ++handTally.rankCount[1];
    handTally.value[slot] = 14;
    handTally.aceSeen = true;
    handTally.aceSlot = slot;
  }
  if (card.suit >= 1 && card.suit <= 4) ++handTally.suitCount[card.suit];
}

namespace {

constexpr int16_t Points(HandCategory category) {
  return static_cast<int16_t>(category);
}

void SortValues() {
  auto& value = handTally.value;
  for (int i = 1; i <= 5; ++i) {
    for (int j = i + 1; j <= 5; ++j) {
      if (value[i] > value[j]) {
        const int16_t t = value[i];
        value[i] = value[j];
        value[j] = t;
      }
    }
  }
}

}  // namespace

int16_t ReferenceEvaluateHand() {
  HandTally& t = handTally;
  for (int16_t slot = 1; slot <= 5; ++slot) TallyCard(gameState.hand[slot], slot);

  // This must precede the sort, after which aceSlot no longer points at the ace. A 2 3 4 5 becomes
  // 1 to 5, while 10 J Q K A keeps 14.
  if (t.aceSeen) {
    bool twoSeen = false;
    for (int slot = 1; slot <= 5; ++slot) twoSeen = twoSeen || t.value[slot] == 2;
    if (twoSeen) t.value[t.aceSlot] = 1;
  }
  SortValues();
  t.straight = true;
  for (int i = 2; i <= 5; ++i) t.straight = t.straight && t.value[i] == t.value[i - 1] + 1;

  t.pairCount = 0;
  for (int r = 1; r <= 13; ++r) {
    switch (t.rankCount[r]) {
      case 5:
        t.fiveOfAKind = true;
        break;
      case 4:
        t.fourOfAKind = true;
        break;
      case 3:
        t.threeOfAKind = true;
        break;
      case 2:
        t.pair = true;
        ++t.pairCount;
        break;
      default:
        break;
    }
  }
  t.twoPairs = t.pairCount == 2;
  t.fullHouse = t.threeOfAKind && t.pair;
  for (int s = 1; s <= 4; ++s) t.flush = t.flush || t.suitCount[s] == 5;
  if (t.flush && t.straight) {
    if (t.value[1] == 10) {
      t.royal = true;
    } else {
      t.straightFlush = true;
    }
  }

  // The flags overlap, so the order decides: K K K 4 4 sets threeOfAKind, pair and fullHouse, and
  // must leave as a full house.
  if (t.royal) return Points(HandCategory::RoyalFlush);
  if (t.straightFlush) return Points(HandCategory::StraightFlush);
  if (t.fiveOfAKind) return Points(HandCategory::FiveOfAKind);
  if (t.fourOfAKind) return Points(HandCategory::FourOfAKind);
  if (t.fullHouse) return Points(HandCategory::FullHouse);
  if (t.flush) return Points(HandCategory::Flush);
  if (t.straight) return Points(HandCategory::Straight);
  if (t.threeOfAKind) return Points(HandCategory::ThreeOfAKind);
  if (t.twoPairs) return Points(HandCategory::TwoPairs);
  if (t.pair) return Points(HandCategory::OnePair);
  return Points(HandCategory::Nothing);
}

// One joker takes 52 evaluations, two take 52 * 51 = 2652. A substitute may repeat a card already
// in the hand, which is how four kings and a joker become five of a kind.
int16_t ReferenceBestJokerPoints() {
  auto& deck = gameState.deck;
  const auto& reference = gameState.referenceCards;
  int16_t best = 0;
  if (!gameState.secondJokerDealt) {
    for (int r = 1; r <= 13; ++r) {
      for (int s = 1; s <= 4; ++s) {
        ResetTally();
        deck[gameState.firstJokerPos] = reference[r][s];
        const int16_t p = ReferenceEvaluateHand();
        if (p > best) best = p;
      }
    }
    deck[gameState.firstJokerPos] = JokerCard;
    return best;
  }
  for (int r1 = 1; r1 <= 13; ++r1) {
    for (int s1 = 1; s1 <= 4; ++s1) {
      ResetTally();
      deck[gameState.firstJokerPos] = reference[r1][s1];
      for (int r2 = 1; r2 <= 13; ++r2) {
        for (int s2 = 1; s2 <= 4; ++s2) {
          // The jokers may not both become the same card. Skipping here leaves the tally as clean
          // as the last reset made it.
          if (r2 == r1 && s2 == s1) continue;
          deck[gameState.secondJokerPos] = reference[r2][s2];
          const int16_t p = ReferenceEvaluateHand();
          if (p > best) best = p;
          ResetTally();
        }
      }
    }
  }
  deck[gameState.firstJokerPos] = JokerCard;
  deck[gameState.secondJokerPos] = JokerCard;
  return best;
}
