#include "game/engine/hand_evaluation.h"

namespace {

constexpr int16_t Points(HandCategory category) {
  return static_cast<int16_t>(category);
}

// ---- The fast evaluation ------------------------------------------------------------------------
// A hand is reduced to a handful of facts about its natural cards (how many jokers, how many
// different ranks, whether a rank is there three or four times, whether one suit holds them all,
// which windows of five ranks hold them), and two small tables built at compile time turn those
// into the points without a branch. Rank bits and four-bit rank counters go by rank from the two
// (bit 0) to the ace (bit 12). A card whose rank code is none of the thirteen (a sound deck has
// none) counts in a counter of its own, without a rank bit, so it never completes a sequence.

constexpr int kNoRankCounter = 13;
constexpr uint32_t kRoyalRanks = 0x1Fu << 8;

constexpr int kJokerCounterShift = 56;

struct RankFacts {
  uint64_t counter = 0;   // one in the rank's four-bit counter, or in the jokers' above them
  uint32_t bit = 0;       // 0 for the joker
  uint32_t suitKeep = 0;  // ~0, or 0 for the joker, whose suit does not count
};

constexpr std::array<RankFacts, 256> MakeRankFacts() {
  std::array<RankFacts, 256> facts{};
  auto set = [&facts](int code, int bit) {
    facts[code].bit = 1u << bit;
    facts[code].counter = uint64_t{1} << (4 * bit);
    facts[code].suitKeep = ~0u;
  };
  for (int code = 0; code < 256; ++code) {
    facts[code] = RankFacts{uint64_t{1} << (4 * kNoRankCounter), 0, ~0u};
  }
  for (int n = 2; n <= 10; ++n) set(n, n - 2);
  set('J', 9);
  set('Q', 10);
  set('K', 11);
  set('A', 12);
  facts[JokerCard.rank] = RankFacts{uint64_t{1} << kJokerCounterShift, 0, 0};
  return facts;
}
constexpr std::array<RankFacts, 256> kRankFacts = MakeRankFacts();

// Whether five different ranks in sequence can hold every rank of the mask, the window starting
// at most at lowestTop (0 the ace played low, 1 the two, ..., 8 the ten).
constexpr bool FitsWindow(uint32_t mask, int lowestTop) {
  if (mask == 0) return false;
  for (int low = 0; low <= lowestTop; ++low) {
    // The window of the ace played low is the ace and the two to the five.
    const uint32_t window = low == 0 ? (1u << 12) | 0xFu : 0x1Fu << (low - 1);
    if ((mask & ~window) == 0) return true;
  }
  return false;
}

constexpr uint8_t kStraightFits = 1u << 4;
constexpr uint8_t kStraightFlushFits = 1u << 5;
constexpr uint8_t kRoyalFits = 1u << 6;

// By rank mask: the number of ranks (low four bits) and the windows that hold them.
constexpr std::array<uint8_t, 1u << 13> MakeMaskFacts() {
  std::array<uint8_t, 1u << 13> facts{};
  for (uint32_t mask = 0; mask < facts.size(); ++mask) {
    int ranks = 0;
    for (uint32_t m = mask; m != 0; m &= m - 1) ++ranks;
    uint8_t f = static_cast<uint8_t>(ranks);
    if (FitsWindow(mask, 9)) f |= kStraightFits;
    if (FitsWindow(mask, 8)) f |= kStraightFlushFits;
    if (mask != 0 && (mask & ~kRoyalRanks) == 0) f |= kRoyalFits;
    facts[mask] = f;
  }
  return facts;
}
constexpr std::array<uint8_t, 1u << 13> kMaskFacts = MakeMaskFacts();

// The index of the points table: jokers (3 bits), ranks (3 bits), then one bit each.
constexpr int kRanksShift = 3;
constexpr int kThreeShift = 6;
constexpr int kFourShift = 7;
constexpr int kOneSuitShift = 8;
constexpr int kWindowShift = 9;  // straight, straight flush, royal: three bits

// The best hand of the natural cards with the jokers wild. A joker takes any card of the 52 other
// than the cards the other jokers take; with three jokers or more (only the card chooser deals
// them) every joker is wild the same way, so five jokers, or four with a ten to an ace, are a
// royal flush.
constexpr HandCategory BestCategory(int jokers, int ranks, bool three, bool four, bool oneSuit,
                                    bool straightFits, bool straightFlushFits, bool royalFits) {
  using enum HandCategory;
  if (jokers == 5) return RoyalFlush;
  const int naturals = 5 - jokers;
  // Five ranks in sequence need the natural ranks to differ.
  const bool different = ranks == naturals;
  const bool straight = different && straightFits;
  const int most = four ? 4 : three ? 3 : !different ? 2 : 1;
  if (oneSuit && different && royalFits) return RoyalFlush;
  if (oneSuit && different && straightFlushFits) return StraightFlush;
  if (jokers == 0) {
    if (ranks == 1) return FiveOfAKind;  // only a doubled card makes it
    if (most == 4) return FourOfAKind;
    if (ranks == 2) return FullHouse;
    if (oneSuit) return Flush;
    if (straight) return Straight;
    if (most == 3) return ThreeOfAKind;
    if (ranks == 3) return TwoPairs;
    if (ranks == 4) return OnePair;
    return Nothing;
  }
  if (ranks == 1) return FiveOfAKind;
  if (most + jokers >= 4) return FourOfAKind;
  // Two ranks and one joker: two pairs, or three and one (which four of a kind already took).
  if (ranks == 2) return FullHouse;
  if (oneSuit) return Flush;
  if (straight) return Straight;
  if (most + jokers >= 3) return ThreeOfAKind;
  // Two pairs would need a pair and a joker, which make three of a kind; a joker always pairs.
  return OnePair;
}

constexpr std::array<int16_t, 1u << 12> MakePointsTable() {
  std::array<int16_t, 1u << 12> points{};
  for (uint32_t i = 0; i < points.size(); ++i) {
    const int jokers = static_cast<int>(i & 7);
    if (jokers > 5) continue;
    points[i] = Points(BestCategory(jokers, static_cast<int>((i >> kRanksShift) & 7),
                                    (i >> kThreeShift) & 1, (i >> kFourShift) & 1,
                                    (i >> kOneSuitShift) & 1, (i >> kWindowShift) & 1,
                                    (i >> (kWindowShift + 1)) & 1, (i >> (kWindowShift + 2)) & 1));
  }
  return points;
}
constexpr std::array<int16_t, 1u << 12> kPointsTable = MakePointsTable();

// Adding these to the four-bit rank counters (at most 5 each) carries into a counter's top bit
// exactly when it holds at least three, or four, cards.
constexpr uint64_t kCounterTopBits = 0x88888888888888u;
constexpr uint64_t kAtLeastThree = 0x55555555555555u;
constexpr uint64_t kAtLeastFour = 0x44444444444444u;

struct Tally {
  uint64_t counters = 0;
  uint32_t rankMask = 0;
  uint32_t suitMask = 0;
};

inline void Add(Tally& tally, Card card) {
  const RankFacts& facts = kRankFacts[card.rank];
  tally.counters += facts.counter;
  tally.rankMask |= facts.bit;
  tally.suitMask |= (1u << (card.suit & 7)) & facts.suitKeep;
}

inline int16_t PointsOf(Card a, Card b, Card c, Card d, Card e) {
  Tally t;
  Add(t, a);
  Add(t, b);
  Add(t, c);
  Add(t, d);
  Add(t, e);
  const uint32_t maskFacts = kMaskFacts[t.rankMask];
  const auto jokers = static_cast<uint32_t>(t.counters >> kJokerCounterShift);
  const uint32_t oneSuit = t.suitMask != 0 && (t.suitMask & (t.suitMask - 1)) == 0;
  const uint32_t three = ((t.counters + kAtLeastThree) & kCounterTopBits) != 0;
  const uint32_t four = ((t.counters + kAtLeastFour) & kCounterTopBits) != 0;
  const uint32_t index = jokers | (maskFacts & 7) << kRanksShift | three << kThreeShift |
                         four << kFourShift | oneSuit << kOneSuitShift |
                         (maskFacts >> 4) << kWindowShift;
  return kPointsTable[index];
}

}  // namespace

// The best hand over all substitutions is the highest category that some substitution reaches, so
// each category is tested for reachability from the natural cards instead of trying the cards.
int16_t BestCardsPoints(const std::array<Card, 5>& cards) {
  return PointsOf(cards[0], cards[1], cards[2], cards[3], cards[4]);
}

std::array<Card, 5> HandCards() {
  std::array<Card, 5> cards;
  for (int slot = 1; slot <= 5; ++slot) cards[slot - 1] = gameState.deck[gameState.hand[slot]];
  return cards;
}

int16_t EvaluateHand() {
  const auto& deck = gameState.deck;
  const auto& hand = gameState.hand;
  return PointsOf(deck[hand[1]], deck[hand[2]], deck[hand[3]], deck[hand[4]], deck[hand[5]]);
}

int16_t BestJokerPoints() {
  return EvaluateHand();
}
