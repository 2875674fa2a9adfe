/*
 * Values holds of a fresh deal by counting once and subtracting afterwards. CountFreshDeck
 * tabulates, for each set of up to four of the 54 cards, the final hands that contain it. A hold's
 * draws must also avoid the discarded cards, so the hold functions combine the table entries of
 * the dealt cards' subsets by inclusion and exclusion. Inside, a deal is sorted by card id and
 * holds are bits over the sorted positions; the public functions translate from and to slot bits.
 * FreshGameReturn runs this over one deal of each suit pattern, weighted by the deals it stands
 * for. The finished counts are read-only, so threads share them without locks.
 */
#include "game/odds/fresh_deck.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr int kCards = 54;
constexpr int kFirstJokerId = 52;
constexpr int kAfterDeal = kCards - 5;

// Card ids: 4 × rank (0 the two .. 12 the ace) + suit - 1 for the 52, then the two jokers.
constexpr std::array<uint8_t, 13> kRankCodes = {2, 3, 4, 5, 6, 7, 8, 9, 10, 'J', 'Q', 'K', 'A'};

// Id 50 is rank 50 / 4 = 12, the ace, and suit 50 % 4 + 1 = 3. Both jokers map to the same Card
// and differ only by id, which keeps them two separate cards when sets are counted.
constexpr std::array<Card, kCards> MakeCardsById() {
  std::array<Card, kCards> cards{};
  for (int id = 0; id < kFirstJokerId; ++id) {
    cards[id] = Card{static_cast<uint8_t>(id % 4 + 1), kRankCodes[id / 4]};
  }
  cards[52] = cards[53] = JokerCard;
  return cards;
}
constexpr std::array<Card, kCards> kCardsById = MakeCardsById();

// Pascal's triangle up to 54 over 5. Entries with k > n come out 0, and SetIndex relies on that:
// {0, 1, 2} adds C(0,1) + C(1,2) + C(2,3) = 0, the first place.
constexpr std::array<std::array<int64_t, 6>, kCards + 1> MakeChoose() {
  std::array<std::array<int64_t, 6>, kCards + 1> c{};
  for (int n = 0; n <= kCards; ++n) {
    c[n][0] = 1;
    for (int k = 1; k <= 5; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
  }
  return c;
}
constexpr auto kChoose = MakeChoose();

// The place of a set of ids, sorted ascending, among all sets of its size (colexicographic).
int64_t SetIndex(const int* ids, int size) {
  // {1, 3} gives C(1,1) + C(3,2) = 4, after {0,1}, {0,2}, {1,2} and {0,3}. Ids out of order would
  // give another set's place. The empty set has index 0.
  int64_t index = 0;
  for (int i = 0; i < size; ++i) index += kChoose[ids[i]][i + 1];
  return index;
}

int16_t PointsOfIds(const int* ids) {
  return BestCardsPoints({kCardsById[ids[0]], kCardsById[ids[1]], kCardsById[ids[2]],
                          kCardsById[ids[3]], kCardsById[ids[4]]});
}

int DefaultThreads(int threads) {
  if (threads > 0) return threads;
  const unsigned cores = std::thread::hardware_concurrency();
  // The standard library may report 0 when it cannot tell the number of cores.
  return cores == 0 ? 1 : static_cast<int>(cores);
}

template <typename Work>
void RunShared(int threads, Work work) {
  // The calling thread works too, so `work` runs `threads` times in all. Each started thread gets
  // its own copy of `work`, so shared state has to be captured by reference. The joins make the
  // results complete and readable on return.
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

// The dealt cards as ids in ascending order, with the slot of each.
struct SortedDeal {
  std::array<int, 5> ids{};
  std::array<int, 5> slots{};
  int16_t points = 0;  // of the dealt hand itself
};

SortedDeal SortDeal(const std::array<Card, 5>& dealt) {
  std::array<std::pair<int, int>, 5> pairs{};
  int jokers = 0;
  for (int s = 0; s < 5; ++s) {
    const Card card = dealt[s];
    // The first joker in slot order becomes 52 and the second 53, so a deal with both still has
    // five different ids.
    int id = kFirstJokerId + jokers;
    if (card.rank == JokerCard.rank) {
      ++jokers;
    } else {
      for (int r = 0; r < 13; ++r) {
        // A queen of suit 3 is 4 * 10 + 2 = 42.
        if (kRankCodes[r] == card.rank) id = 4 * r + (card.suit - 1);
      }
    }
    pairs[s] = {id, s};
  }
  // Once the ids ascend, a subset picked by position ascends as well, as SetIndex requires.
  std::sort(pairs.begin(), pairs.end());
  SortedDeal deal;
  for (int i = 0; i < 5; ++i) {
    deal.ids[i] = pairs[i].first;
    deal.slots[i] = pairs[i].second;
  }
  deal.points = BestCardsPoints(dealt);
  return deal;
}

// If the lowest id was dealt in slot index 2, sorted bit 0 becomes slot bit 2. SortedBits is the
// inverse.
unsigned SlotBits(const SortedDeal& deal, unsigned sortedBits) {
  unsigned bits = 0;
  for (int i = 0; i < 5; ++i) {
    if (sortedBits & (1u << i)) bits |= 1u << deal.slots[i];
  }
  return bits;
}

}  // namespace

struct FreshDeckCounts {
  // By set size 0..4 and set index: the final hands of each category that hold the set, and
  // their points together.
  std::array<std::vector<uint32_t>, 5> finals;
  // The finals vectors are flat: kCategoryCount entries in a row for each set index. Sets of five
  // are not stored, as such a hold is the dealt hand itself.
  std::array<std::vector<int64_t>, 5> points;
  // Has to agree with `points`: the table prices partial holds, while this prices the hand that is
  // kept whole.
  PayTable pays = GamePays();  // what the points count
};

std::shared_ptr<const FreshDeckCounts> CountFreshDeck(int threads) {
  threads = DefaultThreads(threads);
  auto counts = std::make_shared<FreshDeckCounts>();
  for (int size = 0; size <= 4; ++size) {
    // C(54,4) = 316,251 sets at the largest size, and a single empty set at size 0.
    counts->finals[size].assign(static_cast<size_t>(kChoose[kCards][size]) * kCategoryCount, 0);
    counts->points[size].assign(static_cast<size_t>(kChoose[kCards][size]), 0);
  }
  // Four cards: every fifth card added and the hand classified. The sets with the same highest
  // card lie together, so the threads take highest cards in turn.
  std::atomic<int> nextHighest{kCards - 1};
  RunShared(threads, [&] {
    auto& finals = counts->finals[4];
    auto& points = counts->points[4];
    // The sets whose highest card is d fill the indexes from C(d,4) up to C(d+1,4) - 1, so threads
    // holding different d never write to the same entry. The atomic decrement hands out each d
    // once, the largest blocks first. Below 3 there are no four different ids.
    for (int d = nextHighest--; d >= 3; d = nextHighest--) {
      for (int c = 0; c < d; ++c)
        for (int b = 0; b < c; ++b)
          for (int a = 0; a < b; ++a) {
            const int four[4] = {a, b, c, d};
            const int64_t index = SetIndex(four, 4);
            uint32_t* f = &finals[static_cast<size_t>(index) * kCategoryCount];
            int64_t total = 0;
            for (int x = 0; x < kCards; ++x) {
              if (x == a || x == b || x == c || x == d) continue;
              // The fifth card may be out of order here, because these ids are scored and never
              // indexed.
              const int five[5] = {a, b, c, d, x};
              const int16_t p = PointsOfIds(five);
              ++f[CategoryIndex(p)];
              total += p;
            }
            points[static_cast<size_t>(index)] = total;
          }
    }
  });
  // Smaller sets from the next size up: each final hand holding a set of `size` cards holds
  // 5 - size of its sets one card larger.
  for (int size = 3; size >= 0; --size) {
    std::vector<int> ids(static_cast<size_t>(size));
    // Starts at {0, 1, ..}, the set with index 0; from there `ids` and `index` must advance
    // together.
    std::iota(ids.begin(), ids.end(), 0);
    const int64_t sets = kChoose[kCards][size];
    for (int64_t index = 0; index < sets; ++index) {
      std::array<uint64_t, kCategoryCount> f{};
      int64_t total = 0;
      for (int x = 0; x < kCards; ++x) {
        if (std::find(ids.begin(), ids.end(), x) != ids.end()) continue;
        int larger[5];
        int n = 0;
        bool placed = false;
        for (int id : ids) {
          // Inserts x so that the larger set stays ascending: {3, 9} with x = 5 becomes {3, 5, 9}.
          if (!placed && x < id) {
            larger[n++] = x;
            placed = true;
          }
          larger[n++] = id;
        }
        if (!placed) larger[n++] = x;
        const int64_t at = SetIndex(larger, size + 1);
        for (int i = 0; i < kCategoryCount; ++i) {
          f[i] += counts->finals[size + 1][static_cast<size_t>(at) * kCategoryCount + i];
        }
        total += counts->points[size + 1][static_cast<size_t>(at)];
      }
      for (int i = 0; i < kCategoryCount; ++i) {
        // The division is exact. With size 3, a final hand has two cards outside the set and was
        // added once through each of them, so the sum is twice the true count.
        counts->finals[size][static_cast<size_t>(index) * kCategoryCount + i] =
            static_cast<uint32_t>(f[i] / static_cast<uint64_t>(5 - size));
      }
      counts->points[size][static_cast<size_t>(index)] = total / (5 - size);
      // The next set in colexicographic order.
      for (int i = 0; i < size; ++i) {
        // A card that cannot rise without meeting the next falls back to its lowest value: {0, 1,
        // 4} goes to {0, 2, 4}, and {2, 3, 4} to {0, 1, 5}. After the last set the top id becomes
        // 54, but the loop ends before it is used.
        if (i + 1 < size && ids[i] + 1 == ids[i + 1]) {
          ids[i] = i;
          continue;
        }
        ++ids[i];
        break;
      }
    }
  }
  return counts;
}

// For 0 to 5 discards: 1, 49, 1,176, 18,424, 211,876 and 1,906,884. None is zero, so callers can
// divide by it; other arguments lie outside the table.
int64_t FreshDraws(int discards) {
  return kChoose[kAfterDeal][discards];
}

namespace {

// Points totals by sorted-position bits.
std::array<int64_t, kHoldCount> SortedHoldPoints(const FreshDeckCounts& counts,
                                                 const SortedDeal& deal) {
  std::array<int64_t, kHoldCount> f{};
  for (unsigned bits = 0; bits < kHoldCount; ++bits) {
    int ids[5];
    int size = 0;
    for (int i = 0; i < 5; ++i) {
      if (bits & (1u << i)) ids[size++] = deal.ids[i];
    }
    // Keeping all five leaves one final hand, so its total is just what that hand pays.
    f[bits] = size == 5 ? counts.pays[CategoryIndex(deal.points)]
                        : counts.points[size][static_cast<size_t>(SetIndex(ids, size))];
  }
  // From "final hands holding these cards" to "holding these and none of the others".
  for (unsigned bit = 1; bit < kHoldCount; bit <<= 1) {
    for (unsigned bits = 0; bits < kHoldCount; ++bits) {
      // Each pass removes the hands that also hold one particular dealt card. A hold of four
      // starts with 50 completions and loses the one that brings the discard back, leaving 49.
      // Entries with `bit` set do not change during its pass, so updating in place is sound.
      if ((bits & bit) == 0) f[bits] -= f[bits | bit];
    }
  }
  return f;
}

// The same subtraction as SortedHoldPoints, but for a single hold and split by category. It reads
// up to 32 table rows, so callers ask for it only where the categories matter.
CategoryCounts SortedHoldFinals(const FreshDeckCounts& counts, const SortedDeal& deal,
                                unsigned held) {
  CategoryCounts finals{};
  const unsigned others = 0x1Fu & ~held;
  // Every set between the held cards and the whole deal, signed by the cards it adds.
  for (unsigned extra = others;; extra = (extra - 1) & others) {
    const unsigned bits = held | extra;
    // Holding three cards adds the hands with those three, takes away those with either discard
    // and adds back the one with both: 1,275 - 2 * 50 + 1 = 1,176, the draws of two cards from 49.
    const int sign = (std::popcount(extra) % 2 == 0) ? 1 : -1;
    int ids[5];
    int size = 0;
    for (int i = 0; i < 5; ++i) {
      if (bits & (1u << i)) ids[size++] = deal.ids[i];
    }
    if (size == 5) {
      finals[CategoryIndex(deal.points)] += sign;
    } else {
      const uint32_t* f =
          &counts.finals[size][static_cast<size_t>(SetIndex(ids, size)) * kCategoryCount];
      for (int i = 0; i < kCategoryCount; ++i) finals[i] += sign * static_cast<int64_t>(f[i]);
    }
    // The empty `extra` must be counted before leaving, and stepping on from 0 would wrap round to
    // `others` and repeat the walk.
    if (extra == 0) break;
  }
  return finals;
}

HoldValue FreshHold(const FreshDeckCounts& counts, const SortedDeal& deal,
                    const std::array<int64_t, kHoldCount>& sortedPoints, unsigned sortedBits,
                    int maxDiscards, bool withFinals) {
  HoldValue value;
  value.held = static_cast<uint8_t>(SlotBits(deal, sortedBits));
  value.discards = 5 - std::popcount(sortedBits);
  value.allowed = value.discards <= maxDiscards;
  value.draws = FreshDraws(value.discards);
  value.points = sortedPoints[sortedBits];
  // Without `withFinals` the categories stay zero, and such a value must not reach BetterHold's
  // last tie-break.
  if (withFinals) value.finals = SortedHoldFinals(counts, deal, sortedBits);
  return value;
}

// The best allowed hold by sorted-position bits; -1 when the limit allows none.
int BestSortedHold(const FreshDeckCounts& counts, const SortedDeal& deal,
                   const std::array<int64_t, kHoldCount>& sortedPoints, int maxDiscards) {
  int best = -1;
  HoldValue bestValue;
  // Tells whether bestValue.finals is filled in, so that a run of ties computes it once.
  bool bestHasFinals = false;
  for (unsigned bits = 0; bits < kHoldCount; ++bits) {
    HoldValue value = FreshHold(counts, deal, sortedPoints, bits, maxDiscards, false);
    if (!value.allowed) continue;
    if (best < 0) {
      best = static_cast<int>(bits);
      bestValue = value;
      continue;
    }
    // Average points are compared by cross-multiplying, since a rounded quotient could hide or
    // invent a tie.
    const __int128 a = static_cast<__int128>(value.points) * bestValue.draws;
    const __int128 b = static_cast<__int128>(bestValue.points) * value.draws;
    if (a < b || (a == b && value.discards > bestValue.discards)) continue;
    if (a == b && value.discards == bestValue.discards) {
      // A true tie of points: the categories decide, as they do for the listed holds.
      if (!bestHasFinals)
        bestValue.finals = SortedHoldFinals(counts, deal, static_cast<unsigned>(best));
      bestHasFinals = true;
      value.finals = SortedHoldFinals(counts, deal, bits);
      // With the categories equal too, the earlier hold stays, earliest by sorted position rather
      // than by slot.
      if (!BetterHold(value, bestValue)) continue;
      best = static_cast<int>(bits);
      bestValue = value;
      continue;
    }
    best = static_cast<int>(bits);
    bestValue = value;
    // The new best came without its categories, so the next tie has to compute them.
    bestHasFinals = false;
  }
  return best;
}

unsigned SortedBits(const SortedDeal& deal, unsigned slotBits) {
  unsigned bits = 0;
  for (int i = 0; i < 5; ++i) {
    if (slotBits & (1u << deal.slots[i])) bits |= 1u << i;
  }
  return bits;
}

// ScoringHold and NothingHold look up points by slot bits, so the sorted totals are rearranged for
// them.
std::array<int64_t, kHoldCount> BySlots(const SortedDeal& deal,
                                        const std::array<int64_t, kHoldCount>& sortedPoints) {
  std::array<int64_t, kHoldCount> points{};
  for (unsigned bits = 0; bits < kHoldCount; ++bits)
    points[SlotBits(deal, bits)] = sortedPoints[bits];
  return points;
}

// Weighted sums for one way of playing, kept apart by thread until the end. A single deal that
// breaks the discard limit marks the whole strategy as refused.
struct Accumulated {
  __int128 points = 0;
  std::array<__int128, kCategoryCount> finals{};
  bool refused = false;
};

}  // namespace

std::array<int64_t, kHoldCount> FreshHoldPoints(const FreshDeckCounts& counts,
                                                const std::array<Card, 5>& dealt) {
  const SortedDeal deal = SortDeal(dealt);
  return BySlots(deal, SortedHoldPoints(counts, deal));
}

CategoryCounts FreshHoldFinals(const FreshDeckCounts& counts, const std::array<Card, 5>& dealt,
                               uint8_t held) {
  const SortedDeal deal = SortDeal(dealt);
  return SortedHoldFinals(counts, deal, SortedBits(deal, held));
}

uint8_t BestFreshHold(const FreshDeckCounts& counts, const std::array<Card, 5>& dealt,
                      int maxDiscards) {
  const SortedDeal deal = SortDeal(dealt);
  const int best = BestSortedHold(counts, deal, SortedHoldPoints(counts, deal), maxDiscards);
  // Holds everything when the limit allows no hold, which takes a negative maxDiscards.
  return best < 0 ? 0x1F : static_cast<uint8_t>(SlotBits(deal, static_cast<unsigned>(best)));
}

GameReturn FreshGameReturn(const FreshDeckCounts& counts, int maxDiscards, int threads) {
  threads = DefaultThreads(threads);
  // A deal up to the names of the suits: how many jokers, and the ranks in each suit, the suits
  // ordered by their rank sets; it stands for every deal that renames the suits.
  struct DealClass {
    std::array<Card, 5> dealt;
    int64_t weight;
  };
  std::vector<DealClass> classes;
  std::array<std::vector<uint32_t>, 6> masksBySize;
  // Counting upwards leaves each size's masks ascending, which the early break in `place` depends
  // on.
  for (uint32_t mask = 0; mask < (1u << 13); ++mask) {
    if (std::popcount(mask) <= 5) masksBySize[std::popcount(mask)].push_back(mask);
  }
  for (int jokers = 0; jokers <= 2; ++jokers) {
    std::array<uint32_t, 4> suits{};
    auto place = [&](auto&& self, int suit, int left, uint32_t ceiling) -> void {
      if (suit == 4) {
        // The four suits must use up exactly the natural cards of the deal.
        if (left != 0) return;
        DealClass deal{};
        int n = 0;
        for (int s = 0; s < 4; ++s) {
          for (int r = 0; r < 13; ++r) {
            if (suits[s] & (1u << r))
              deal.dealt[n++] = Card{static_cast<uint8_t>(s + 1), kRankCodes[r]};
          }
        }
        while (n < 5) deal.dealt[n++] = JokerCard;
        // Suits with equal rank sets can be swapped without giving a new deal, so 24 is divided by
        // the factorial of each run of equals. Three natural cards in one suit leave three empty
        // suits: 24 / 2 / 3 = 4, one deal for each suit.
        int64_t renamings = 24;
        for (int s = 0; s < 4;) {
          int same = 1;
          while (s + same < 4 && suits[s + same] == suits[s]) ++same;
          for (int k = 2; k <= same; ++k) renamings /= k;
          s += same;
        }
        // A lone joker can be either of the two, while two jokers can come in only one way.
        deal.weight = renamings * (jokers == 1 ? 2 : 1);
        classes.push_back(deal);
        return;
      }
      for (int size = 0; size <= left; ++size) {
        for (uint32_t mask : masksBySize[size]) {
          // No suit may hold a larger mask than the suit before it, so each pattern is built once:
          // masks 2 and 1 appear as (2, 1), never as (1, 2). Equal masks are allowed and end up
          // adjacent, where the run count finds them.
          if (mask > ceiling) break;
          suits[suit] = mask;
          self(self, suit + 1, left - size, mask);
        }
      }
    };
    place(place, 0, 5 - jokers, (1u << 13) - 1);
  }

  // Exact sums: each deal's points over its draws, brought to one common count of draws.
  __int128 common = 1;
  // The common count is 3,813,768, which makes the scales for 0 to 5 discards 3,813,768, 77,832,
  // 3,243, 207, 18 and 2. Every deal then weighs the same whatever its hold discards, and the sums
  // stay whole numbers.
  for (int k = 0; k <= 5; ++k) common = std::lcm(static_cast<int64_t>(common), FreshDraws(k));
  std::array<__int128, 6> scale{};
  for (int k = 0; k <= 5; ++k) scale[k] = common / FreshDraws(k);

  std::array<Accumulated, 3> total{};
  std::atomic<size_t> next{0};
  std::vector<std::array<Accumulated, 3>> parts(static_cast<size_t>(threads));
  std::atomic<int> partIndex{0};
  RunShared(threads, [&] {
    // Each worker claims its own element, so the sums need no lock; `parts` has exactly one for
    // each run of the work.
    auto& part = parts[static_cast<size_t>(partIndex++)];
    constexpr size_t kChunk = 256;
    for (size_t from = next.fetch_add(kChunk); from < classes.size();
         from = next.fetch_add(kChunk)) {
      const size_t to = std::min(classes.size(), from + kChunk);
      for (size_t i = from; i < to; ++i) {
        const DealClass& c = classes[i];
        const SortedDeal deal = SortDeal(c.dealt);
        const auto sortedPoints = SortedHoldPoints(counts, deal);
        const auto slotPoints = BySlots(deal, sortedPoints);
        const int best = BestSortedHold(counts, deal, sortedPoints, maxDiscards);
        // The order is best, scoring, nothing, and `strategies` below must list its results in the
        // same order. All three are sorted-position bits.
        const std::array<int, 3> holds = {
            best, static_cast<int>(SortedBits(deal, ScoringHold(c.dealt, slotPoints, maxDiscards))),
            static_cast<int>(SortedBits(deal, NothingHold(c.dealt, slotPoints, maxDiscards)))};
        for (int s = 0; s < 3; ++s) {
          const int held = holds[s];
          const int discards = 5 - std::popcount(static_cast<unsigned>(held));
          // A best hold of -1 has 32 bits set and would give -27 discards, which passes the limit,
          // so the sign is tested as well.
          if (held < 0 || discards > maxDiscards) {
            part[s].refused = true;
            continue;
          }
          const __int128 weight = c.weight * scale[discards];
          part[s].points += weight * sortedPoints[held];
          const CategoryCounts finals = SortedHoldFinals(counts, deal, static_cast<unsigned>(held));
          for (int k = 0; k < kCategoryCount; ++k) part[s].finals[k] += weight * finals[k];
        }
      }
    }
  });
  GameReturn result;
  for (const auto& part : parts) {
    for (int s = 0; s < 3; ++s) {
      total[s].points += part[s].points;
      total[s].refused = total[s].refused || part[s].refused;
      for (int k = 0; k < kCategoryCount; ++k) total[s].finals[k] += part[s].finals[k];
    }
  }
  result.dealClasses = static_cast<int64_t>(classes.size());
  for (const DealClass& c : classes) result.deals += c.weight;
  // Each deal put in its weight times `common` final hands, so this one divisor serves both the
  // average points and the category shares. Rounding begins only here.
  const long double hands =
      static_cast<long double>(result.deals) * static_cast<long double>(common);
  StrategyReturn* strategies[3] = {&result.perfect, &result.holdScoring, &result.holdNothing};
  for (int s = 0; s < 3; ++s) {
    StrategyReturn& r = *strategies[s];
    r.allowed = !total[s].refused;
    // A refused strategy has sums with deals left out, so its numbers stay at zero.
    if (!r.allowed) continue;
    r.expected = static_cast<double>(static_cast<long double>(total[s].points) / hands);
    for (int k = 0; k < kCategoryCount; ++k) {
      r.frequency[k] = static_cast<double>(static_cast<long double>(total[s].finals[k]) / hands);
    }
  }
  return result;
}

std::shared_ptr<const FreshDeckCounts> WithPays(std::shared_ptr<const FreshDeckCounts> counts,
                                                const PayTable& pays) {
  if (counts->pays == pays) return counts;
  // Works on a copy, as other holders may share the original. Hands are not classified again: the
  // category counts do not depend on what a category pays.
  auto priced = std::make_shared<FreshDeckCounts>(*counts);
  priced->pays = pays;
  for (int size = 0; size <= 4; ++size) {
    for (size_t index = 0; index < priced->points[size].size(); ++index) {
      const uint32_t* f = &priced->finals[size][index * kCategoryCount];
      int64_t total = 0;
      // Rebuilds the total from the counts: 3 final hands in a category paying 5 add 15.
      for (int i = 0; i < kCategoryCount; ++i) total += static_cast<int64_t>(f[i]) * pays[i];
      priced->points[size][index] = total;
    }
  }
  return priced;
}
