#include "game/engine/hand_evaluation.h"

#include <bit>

#include "game/toolkit/platform/forbidden.h"

HandTally handTally;

namespace {

constexpr int16_t Points(HandCategory category) {
  return static_cast<int16_t>(category);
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
