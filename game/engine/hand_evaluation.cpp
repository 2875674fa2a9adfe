#include "game/engine/hand_evaluation.h"

#include <bit>

#include "game/toolkit/platform/forbidden.h"

HandTally handTally;

namespace {

constexpr int16_t Points(HandCategory category) {
  return static_cast<int16_t>(category);
}

// ---- The evaluation as the rules state it -------------------------------------------------------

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

// ---- The fast evaluation ------------------------------------------------------------------------
// Ranks are bits by sequence value: 2..10, jack 11, queen 12, king 13, ace 14.

constexpr uint32_t kRoyalRanks = 0x1Fu << 10;
constexpr uint32_t kAceBit = 1u << 14;

constexpr std::array<uint8_t, 256> MakeSequenceValues() {
  std::array<uint8_t, 256> values{};
  for (int n = 2; n <= 10; ++n) values[n] = static_cast<uint8_t>(n);
  values['J'] = 11;
  values['Q'] = 12;
  values['K'] = 13;
  values['A'] = 14;
  return values;
}
constexpr std::array<uint8_t, 256> kSequenceValue = MakeSequenceValues();

bool IsJoker(Card card) {
  return card.rank == JokerCard.rank;
}

// What the natural (non-joker) cards of a hand add up to.
struct NaturalCards {
  int count = 0;
  uint32_t rankMask = 0;
  uint64_t rankCounts = 0;  // four bits per sequence value
  uint32_t suitMask = 0;
  int maxOfARank = 0;
};

NaturalCards CollectNaturals(const std::array<Card, 5>& cards) {
  NaturalCards n;
  for (Card card : cards) {
    if (IsJoker(card)) continue;
    const unsigned v = kSequenceValue[card.rank];
    n.rankMask |= 1u << v;
    n.rankCounts += uint64_t{1} << (4 * v);
    n.suitMask |= 1u << (card.suit & 7);
    ++n.count;
  }
  for (Card card : cards) {
    if (IsJoker(card)) continue;
    const int c = static_cast<int>((n.rankCounts >> (4 * kSequenceValue[card.rank])) & 0xF);
    if (c > n.maxOfARank) n.maxOfARank = c;
  }
  return n;
}

// Whether five different ranks in sequence can hold all of rankMask, with the window's lowest
// sequence value between lowest and highest (1 is the ace played low).
bool FitsSequence(uint32_t rankMask, int lowest, int highest) {
  if (lowest == 1) {
    const uint32_t aceLow = (rankMask & ~kAceBit) | ((rankMask & kAceBit) ? 2u : 0u);
    if ((aceLow & ~0x3Eu) == 0) return true;
    lowest = 2;
  }
  const int lo = std::countr_zero(rankMask);
  const int hi = 31 - std::countl_zero(rankMask);
  const int from = hi - 4 > lowest ? hi - 4 : lowest;
  const int to = lo < highest ? lo : highest;
  return from <= to;
}

}  // namespace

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
    ++handTally.rankCount[1];
    handTally.value[slot] = 14;
    handTally.aceSeen = true;
    handTally.aceSlot = slot;
  }
  if (card.suit >= 1 && card.suit <= 4) ++handTally.suitCount[card.suit];
}

int16_t ReferenceEvaluateHand() {
  HandTally& t = handTally;
  for (int16_t slot = 1; slot <= 5; ++slot) TallyCard(gameState.hand[slot], slot);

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

// The best hand over all substitutions is the highest category that some substitution reaches, so
// each category is tested for reachability from the natural cards instead of trying the cards.
// A joker takes any card of the 52 other than the cards the other jokers take; with three jokers or
// more (only the card chooser deals them) every joker is wild the same way, so five jokers, or four
// with a ten to an ace, are a royal flush.
int16_t BestCardsPoints(const std::array<Card, 5>& cards) {
  const NaturalCards n = CollectNaturals(cards);
  const int jokers = 5 - n.count;
  if (jokers == 5) return Points(HandCategory::RoyalFlush);

  const int ranks = std::popcount(n.rankMask);
  const bool oneSuit = std::popcount(n.suitMask) == 1;
  // Five ranks in sequence need the natural ranks to differ.
  const bool sequencePossible = ranks == n.count;
  const bool straight = sequencePossible && FitsSequence(n.rankMask, 1, 10);

  if (oneSuit && sequencePossible && (n.rankMask & ~kRoyalRanks) == 0) {
    return Points(HandCategory::RoyalFlush);
  }
  if (oneSuit && sequencePossible && FitsSequence(n.rankMask, 1, 9)) {
    return Points(HandCategory::StraightFlush);
  }
  if (jokers == 0) {
    if (ranks == 1) return Points(HandCategory::FiveOfAKind);  // only a doubled card makes it
    if (n.maxOfARank == 4) return Points(HandCategory::FourOfAKind);
    if (ranks == 2) return Points(HandCategory::FullHouse);
    if (oneSuit) return Points(HandCategory::Flush);
    if (straight) return Points(HandCategory::Straight);
    if (n.maxOfARank == 3) return Points(HandCategory::ThreeOfAKind);
    if (ranks == 3) return Points(HandCategory::TwoPairs);
    if (ranks == 4) return Points(HandCategory::OnePair);
    return Points(HandCategory::Nothing);
  }
  if (ranks == 1) return Points(HandCategory::FiveOfAKind);
  if (n.maxOfARank + jokers >= 4) return Points(HandCategory::FourOfAKind);
  // Two ranks and one joker: two pairs, or three and one (which four of a kind already took).
  if (ranks == 2) return Points(HandCategory::FullHouse);
  if (oneSuit) return Points(HandCategory::Flush);
  if (straight) return Points(HandCategory::Straight);
  if (n.maxOfARank + jokers >= 3) return Points(HandCategory::ThreeOfAKind);
  // Two pairs would need a pair and a joker, which make three of a kind; a joker always pairs.
  return Points(HandCategory::OnePair);
}

std::array<Card, 5> HandCards() {
  std::array<Card, 5> cards;
  for (int slot = 1; slot <= 5; ++slot) cards[slot - 1] = gameState.deck[gameState.hand[slot]];
  return cards;
}

int16_t EvaluateHand() {
  return BestCardsPoints(HandCards());
}

int16_t BestJokerPoints() {
  return BestCardsPoints(HandCards());
}
