#include "game/odds/hold_values.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Card types by rank: 0 the two .. 12 the ace, 13 the joker.
constexpr int kTypeCount = 14;
constexpr std::array<uint8_t, kTypeCount> kTypeRank = {2, 3,  4,   5,   6,   7,   8,
                                                       9, 10, 'J', 'Q', 'K', 'A', 1};

int CardType(Card card) {
  for (int type = 0; type < kTypeCount; ++type) {
    if (kTypeRank[type] == card.rank) return type;
  }
  return -1;
}

bool IsJoker(Card card) {
  return card.rank == JokerCard.rank;
}

int64_t Choose(int64_t n, int k) {
  if (k < 0 || k > n) return 0;
  int64_t result = 1;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

// The points the cards make when their natural cards are not all of one suit: the suits become
// one suit for the first natural card and another for the rest. With fewer than two natural
// cards nothing changes, as then every choice of suits is one suit.
int16_t PointsWithoutFlush(std::array<Card, 5> cards) {
  uint8_t suit = 1;
  for (Card& card : cards) {
    if (IsJoker(card)) continue;
    card.suit = suit;
    suit = 2;
  }
  return BestCardsPoints(cards);
}

struct Counting {
  std::array<Card, 5> cards{};
  std::array<int, kTypeCount> available{};
  std::array<int, kTypeCount + 1> availableFrom{};  // available cards of this type and above
  CategoryCounts* finals = nullptr;
};

// Every draw of `left` more cards taken by type from `type` up, counted by the suits it can have:
// each is scored as if its natural cards were not all of one suit.
void CountByRanks(Counting& c, int type, int left, int filled, int64_t ways) {
  if (left == 0) {
    (*c.finals)[CategoryIndex(PointsWithoutFlush(c.cards))] += ways;
    return;
  }
  if (c.availableFrom[type] < left) return;
  const int most = std::min(left, c.available[type]);
  for (int n = 0; n <= most; ++n) {
    for (int i = 0; i < n; ++i) c.cards[filled + i] = Card{1, kTypeRank[type]};
    CountByRanks(c, type + 1, left - n, filled + n, ways * Choose(c.available[type], n));
  }
}

// The draws that do make one suit of all natural cards, taken from `pool`, move from the category
// they were counted in to the one they really make.
void CorrectOneSuit(Counting& c, const std::vector<Card>& pool, int heldNaturals, int first,
                    int filled, int drawnNaturals) {
  if (filled == 5) {
    if (heldNaturals + drawnNaturals < 2) return;
    const int counted = CategoryIndex(PointsWithoutFlush(c.cards));
    const int real = CategoryIndex(BestCardsPoints(c.cards));
    if (counted == real) return;
    --(*c.finals)[counted];
    ++(*c.finals)[real];
    return;
  }
  const int needed = 5 - filled;
  for (int i = first; i + needed <= static_cast<int>(pool.size()); ++i) {
    c.cards[filled] = pool[i];
    CorrectOneSuit(c, pool, heldNaturals, i + 1, filled + 1,
                   drawnNaturals + (IsJoker(pool[i]) ? 0 : 1));
  }
}

// The cards of a hold's slots, highest first: a joker above the ace, then by rank.
int Height(Card card) {
  return IsJoker(card) ? kTypeCount : CardType(card);
}

uint8_t TopUp(const std::array<Card, 5>& dealt, std::span<const int64_t, kHoldCount> points,
              uint8_t base, int maxDiscards) {
  const int target = std::max(std::popcount(base), 5 - maxDiscards);
  if (target > 5) return 0x1F;
  if (std::popcount(base) == target) return base;
  auto heights = [&dealt](unsigned extra) {
    std::vector<int> h;
    for (int s = 0; s < 5; ++s) {
      if (extra & (1u << s)) h.push_back(Height(dealt[s]));
    }
    std::sort(h.rbegin(), h.rend());
    return h;
  };
  const std::vector<int> top = [&] {
    std::vector<int> h = heights(0x1Fu & ~base);
    h.resize(static_cast<size_t>(target - std::popcount(base)));
    return h;
  }();
  int best = -1;
  for (unsigned hold = 0; hold < kHoldCount; ++hold) {
    if ((hold & base) != base || std::popcount(hold) != target) continue;
    if (heights(hold & ~base) != top) continue;
    if (best < 0 || points[hold] > points[static_cast<unsigned>(best)])
      best = static_cast<int>(hold);
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

int CategoryIndex(int16_t points) {
  for (int i = 0; i < kCategoryCount - 1; ++i) {
    if (static_cast<int16_t>(kCategoriesBestFirst[i]) == points) return i;
  }
  return kCategoryCount - 1;
}

int16_t CategoryPoints(int index) {
  return static_cast<int16_t>(kCategoriesBestFirst[index]);
}

std::vector<Card> FullDeck() {
  std::vector<Card> deck;
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    for (int rank : {2, 3, 4, 5, 6, 7, 8, 9, 10, int{'J'}, int{'Q'}, int{'K'}, int{'A'}}) {
      deck.push_back(Card{suit, static_cast<uint8_t>(rank)});
    }
  }
  deck.push_back(JokerCard);
  deck.push_back(JokerCard);
  return deck;
}

double ExpectedPoints(const HoldValue& hold) {
  return hold.draws == 0 ? 0.0 : static_cast<double>(hold.points) / static_cast<double>(hold.draws);
}

bool BetterHold(const HoldValue& a, const HoldValue& b) {
  // points / draws compared across: both products stay far below 2^63.
  const __int128 left = static_cast<__int128>(a.points) * b.draws;
  const __int128 right = static_cast<__int128>(b.points) * a.draws;
  if (left != right) return left > right;
  if (a.discards != b.discards) return a.discards < b.discards;
  for (int i = 0; i < kCategoryCount; ++i) {
    const __int128 x = static_cast<__int128>(a.finals[i]) * b.draws;
    const __int128 y = static_cast<__int128>(b.finals[i]) * a.draws;
    if (x != y) return x > y;
  }
  return false;
}

std::array<HoldValue, kHoldCount> ValueHolds(const std::array<Card, 5>& dealt,
                                             std::span<const Card> remaining, int maxDiscards) {
  std::array<int, kTypeCount> available{};
  for (Card card : remaining) {
    const int type = CardType(card);
    if (type >= 0) ++available[type];
  }
  std::array<HoldValue, kHoldCount> holds;
  for (unsigned held = 0; held < kHoldCount; ++held) {
    HoldValue& value = holds[held];
    value.held = static_cast<uint8_t>(held);
    value.discards = 5 - std::popcount(held);
    value.allowed = value.discards <= maxDiscards;
    value.draws = Choose(static_cast<int64_t>(remaining.size()), value.discards);

    Counting c;
    c.available = available;
    for (int type = kTypeCount - 1; type >= 0; --type) {
      c.availableFrom[type] = c.availableFrom[type + 1] + available[type];
    }
    c.finals = &value.finals;
    int filled = 0, heldNaturals = 0;
    uint32_t heldSuits = 0;
    for (int s = 0; s < 5; ++s) {
      if ((held & (1u << s)) == 0) continue;
      c.cards[filled++] = dealt[s];
      if (IsJoker(dealt[s])) continue;
      ++heldNaturals;
      heldSuits |= 1u << (dealt[s].suit & 7);
    }
    CountByRanks(c, 0, value.discards, filled, 1);

    if (std::popcount(heldSuits) <= 1) {
      for (uint8_t suit = 1; suit <= 4; ++suit) {
        if (heldSuits != 0 && heldSuits != (1u << suit)) continue;
        std::vector<Card> pool;
        for (Card card : remaining) {
          if (IsJoker(card) || (card.suit == suit && CardType(card) >= 0)) pool.push_back(card);
        }
        // With no natural card held, a draw of jokers alone belongs to no suit: it is skipped by
        // needing two natural cards, which it cannot have.
        CorrectOneSuit(c, pool, heldNaturals, 0, filled, 0);
      }
    }
    for (int i = 0; i < kCategoryCount; ++i) value.points += value.finals[i] * CategoryPoints(i);
  }
  return holds;
}

std::array<HoldValue, kHoldCount> BestFirst(std::array<HoldValue, kHoldCount> holds) {
  std::stable_sort(holds.begin(), holds.end(), [](const HoldValue& a, const HoldValue& b) {
    if (a.allowed != b.allowed) return a.allowed;
    return BetterHold(a, b);
  });
  return holds;
}

uint8_t ScoringHold(const std::array<Card, 5>& dealt, std::span<const int64_t, kHoldCount> points,
                    int maxDiscards) {
  const auto category = static_cast<HandCategory>(BestCardsPoints(dealt));
  uint8_t base = 0;
  switch (category) {
    case HandCategory::Nothing:
      break;
    case HandCategory::FourOfAKind:
    case HandCategory::ThreeOfAKind:
    case HandCategory::TwoPairs:
    case HandCategory::OnePair: {
      std::array<int, kTypeCount> count{};
      for (Card card : dealt) {
        const int type = CardType(card);
        if (type >= 0 && !IsJoker(card)) ++count[static_cast<size_t>(type)];
      }
      int highest = -1;
      for (int s = 0; s < 5; ++s) {
        const Card card = dealt[s];
        const int type = CardType(card);
        if (IsJoker(card) || (type >= 0 && count[static_cast<size_t>(type)] >= 2)) {
          base |= static_cast<uint8_t>(1u << s);
        } else if (highest < 0 || Height(card) > Height(dealt[highest])) {
          highest = s;
        }
      }
      const bool repeats = std::any_of(count.begin(), count.end(), [](int n) { return n >= 2; });
      if (!repeats && highest >= 0) base |= static_cast<uint8_t>(1u << highest);
      break;
    }
    default:
      base = 0x1F;
  }
  return TopUp(dealt, points, base, maxDiscards);
}

uint8_t NothingHold(const std::array<Card, 5>& dealt, std::span<const int64_t, kHoldCount> points,
                    int maxDiscards) {
  return TopUp(dealt, points, 0, maxDiscards);
}
