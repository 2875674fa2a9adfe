/*
 * Derives a short ranked list of holding rules for a discard limit, and plays such a list. Packed
 * keys describe each hold, and a deal is played by the earliest listed key that fits one of its
 * allowed holds. DeriveStrategy first values the keys of every deal class on several threads, then
 * moves, adds and drops rules in one Ordering on the calling thread, and last replays the finished
 * list in whole numbers to get the reported figures. The search and ChooseByStrategy must settle
 * on the same hold for a key, or the list would be tuned for a different play.
 */
#include "game/odds/strategy.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <numeric>
#include <thread>

#include "game/engine/hand_evaluation.h"
#include "game/odds/deal_classes.h"

namespace {

// A rule's key: what kind of holding, how many cards, how many of them jokers, two details and
// how particular it is. Keys of one holding differ in their details.
enum Kind : uint32_t {
  JokersOnly = 1,  // nothing but jokers, or nothing at all
  Made = 2,        // all five cards: a = the category (index into kCategoriesBestFirst)
  AllFive = 3,
  Groups = 4,         // a: 1 a pair, 2 two pairs, 3 three, 4 four of a kind; b: other cards
  Royal = 5,          // a: the straights its natural cards fit in
  StraightFlush = 6,  // a: gaps, b: straights fitted in
  Flush = 7,
  Straight = 8,  // as StraightFlush
  Unrelated = 9,
  Single = 10,  // a: the rank, 2 to 14
  AnythingElse = 15,
};
// Key fills 19 bits, so every key is a valid index into a table of this size.
constexpr uint32_t kKeySpace = 1u << 19;
// There are just two jokers, so 3 can never be a real count; it marks a rule that does not look at
// the jokers.
constexpr uint32_t kAnyJokers = 3;

// From the lowest bit: kind 4 bits, cards 3, jokers 2, a 4, b 4, level 2. Nothing is masked, so a
// value too wide for its field would spill into the next one. A pair held alone is 4 + (2 << 4) +
// (1 << 9) = 548. HoldRuleWords takes the same layout apart, so the two must change together.
constexpr uint32_t Key(uint32_t kind, uint32_t cards, uint32_t jokers, uint32_t a = 0,
                       uint32_t b = 0, uint32_t level = 0) {
  return kind | cards << 4 | jokers << 7 | a << 9 | b << 13 | level << 17;
}
constexpr uint32_t kAnythingElseKey = Key(AnythingElse, 0, 0);
constexpr uint32_t kNothingKey = Key(JokersOnly, 0, 0);

// Gives no useful value for a joker; callers test IsJoker first.
int RankValue(Card card) {
  switch (card.rank) {
    case 'J':
      return 11;
    case 'Q':
      return 12;
    case 'K':
      return 13;
    case 'A':
      return 14;
    default:
      return card.rank;
  }
}

bool IsJoker(Card card) {
  return card.rank == JokerCard.rank;
}

constexpr std::array<const char*, 6> kNumbers = {"no", "one", "two", "three", "four", "five"};
constexpr std::array<const char*, kCategoryCount> kDealtWords = {
    "a dealt royal flush",
    "a dealt straight flush",
    "a dealt five of a kind",
    "a dealt four of a kind and its fifth card",
    "a dealt full house",
    "a dealt flush",
    "a dealt straight",
    "a dealt three of a kind and both other cards",
    "a dealt two pairs and the fifth card",
    "a dealt pair and the three other cards",
    "all five cards of a losing hand"};
constexpr std::array<const char*, 5> kGroupWords = {"", "a pair", "two pairs", "three of a kind",
                                                    "four of a kind"};
constexpr std::array<const char*, 15> kRankWords = {
    "",         "",       "a two", "a three", "a four",  "a five", "a six", "a seven",
    "an eight", "a nine", "a ten", "a jack",  "a queen", "a king", "an ace"};

std::string WithJokers(uint32_t jokers) {
  if (jokers == 1) return " with one joker";
  if (jokers == 2) return " with two jokers";
  return "";
}

std::string AndJokers(uint32_t jokers) {
  if (jokers == 1) return " and one joker";
  if (jokers == 2) return " and two jokers";
  return "";
}

std::string GapWords(uint32_t gaps) {
  if (gaps == 0) return ", no gaps";
  std::string words = ", ";
  words += kNumbers[std::min<uint32_t>(gaps, 5)];
  words += gaps == 1 ? " gap" : " gaps";
  return words;
}

std::string StraightsWords(uint32_t straights) {
  std::string words = " (in ";
  words += std::to_string(straights);
  words += " of the ten straights)";
  return words;
}

// The straights (A-5 up to T-A) that hold every one of the ranks, and the fewest gaps left
// between the lowest and highest of them in one of those.
struct StraightFit {
  int straights = 0;
  // Has no meaning while `straights` is 0, and would not fit the four bits of a key, so test
  // `straights` before using it.
  int gaps = 99;
};

// Tries each lowest card in turn; the ace counts as 1 only in A-5. For 5, 7 and 8 the straights
// from 4 and from 5 fit, and 8 - 5 + 1 - 3 leaves one gap. The ranks must differ from each other,
// since a repeated one would make the gap count too small.
StraightFit FitStraights(const std::vector<int>& ranks) {
  StraightFit fit;
  for (int low = 1; low <= 10; ++low) {
    int lowest = 99, highest = 0;
    bool inside = true;
    for (int rank : ranks) {
      const int r = (rank == 14 && low == 1) ? 1 : rank;
      if (r < low || r > low + 4) inside = false;
      lowest = std::min(lowest, r);
      highest = std::max(highest, r);
    }
    if (!inside) continue;
    ++fit.straights;
    fit.gaps = std::min(fit.gaps, highest - lowest + 1 - static_cast<int>(ranks.size()));
  }
  return fit;
}

}  // namespace

// Packs the natural cards of a hold into one number: five ranks of four bits above five suits of
// two bits. Comparing two results therefore compares the ranks card by card before any suit, and
// the larger number is the hold that comes first. King, king, seven gives the ranks 13, 13, 7, 0,
// 0. Jokers leave no trace, so holds that differ only in their jokers tie.
uint32_t SightOrder(const std::array<Card, 5>& dealt, unsigned held) {
  // The natural cards held, the larger group first, then the higher rank, then the suit.
  std::array<int, 15> count{};
  std::array<Card, 5> naturals{};
  int n = 0;
  for (int s = 0; s < 5; ++s) {
    if ((held & (1u << s)) == 0 || IsJoker(dealt[s])) continue;
    naturals[n++] = dealt[s];
    ++count[RankValue(dealt[s])];
  }
  const auto before = [&](Card a, Card b) {
    const int ra = RankValue(a), rb = RankValue(b);
    if (count[ra] != count[rb]) return count[ra] > count[rb];
    if (ra != rb) return ra > rb;
    return a.suit > b.suit;  // spades 4, clubs 3, hearts 2, diamonds 1
  };
  for (int i = 1; i < n; ++i) {
    for (int j = i; j > 0 && before(naturals[j], naturals[j - 1]); --j) {
      std::swap(naturals[j], naturals[j - 1]);
    }
  }
  // Empty places get rank 0, below any real card, so when two holds agree on their first ranks the
  // one with a further natural card is larger.
  uint32_t ranks = 0, suits = 0;
  for (int i = 0; i < 5; ++i) {
    ranks = ranks << 4 | (i < n ? static_cast<uint32_t>(RankValue(naturals[i])) : 0);
    suits = suits << 2 | (i < n ? static_cast<uint32_t>(naturals[i].suit - 1) : 0);
  }
  return ranks << 10 | suits;
}

// Lists the keys of all rules the hold fits, within a kind from the particular to the general. The
// early returns keep five cards, jokers alone, groups and single cards apart from the rest, while
// other holds can fit several kinds: the 5 and 6 of one suit give three straight flush keys, one
// flush key and three straight keys.
std::vector<uint32_t> HoldRuleKeys(const std::array<Card, 5>& dealt, unsigned held) {
  std::vector<uint32_t> keys;
  uint32_t jokers = 0;
  std::vector<int> ranks;
  std::array<int, 15> count{};
  uint32_t suits = 0;
  std::array<Card, 5> cards{};
  int n = 0;
  for (int s = 0; s < 5; ++s) {
    if ((held & (1u << s)) == 0) continue;
    cards[n++] = dealt[s];
    if (IsJoker(dealt[s])) {
      ++jokers;
      continue;
    }
    ranks.push_back(RankValue(dealt[s]));
    ++count[ranks.back()];
    suits |= 1u << (dealt[s].suit & 7);
  }
  const auto cardsHeld = static_cast<uint32_t>(n);
  const auto naturals = static_cast<uint32_t>(ranks.size());
  // With nothing left to draw, only what the hand already makes matters: its category with the
  // exact jokers, its category alone, then any five cards.
  if (cardsHeld == 5) {
    const int category = CategoryIndex(BestCardsPoints(cards));
    keys.push_back(Key(Made, 5, jokers, static_cast<uint32_t>(category), 0, 1));
    keys.push_back(Key(Made, 5, kAnyJokers, static_cast<uint32_t>(category)));
    keys.push_back(Key(AllFive, 5, kAnyJokers));
    return keys;
  }
  // This takes in the empty hold too, whose key is then kNothingKey.
  if (naturals == 0) {
    keys.push_back(Key(JokersOnly, cardsHeld, jokers));
    return keys;
  }
  int pairs = 0, threes = 0, fours = 0, grouped = 0;
  for (int c : count) {
    if (c >= 2) grouped += c;
    pairs += c == 2 ? 1 : 0;
    threes += c == 3 ? 1 : 0;
    fours += c == 4 ? 1 : 0;
  }
  if (grouped > 0) {
    const uint32_t group = fours > 0 ? 4 : threes > 0 ? 3 : pairs == 2 ? 2 : 1;
    // The last detail counts the natural cards outside the groups. Two kings, a five and a joker
    // have three naturals, two of them grouped, which leaves 1: "a pair and one joker, and one
    // other card".
    keys.push_back(
        Key(Groups, cardsHeld, jokers, group, naturals - static_cast<uint32_t>(grouped)));
    return keys;
  }
  if (naturals == 1) {
    keys.push_back(Key(Single, cardsHeld, jokers, static_cast<uint32_t>(ranks[0]), 0, 1));
    keys.push_back(Key(Single, cardsHeld, jokers));
    return keys;
  }
  // One bit means one suit among the natural cards; jokers set no bit, so they never spoil it.
  const bool suited = std::popcount(suits) == 1;
  // At least two natural cards of different ranks are left here, as FitStraights needs.
  const StraightFit fit = FitStraights(ranks);
  const auto straights = static_cast<uint32_t>(fit.straights);
  const auto gaps = static_cast<uint32_t>(fit.gaps);
  const bool royal =
      suited && std::all_of(ranks.begin(), ranks.end(), [](int r) { return r >= 10; });
  // Such ranks always fit the straight from ten to ace, so a royal hold goes on to collect the
  // straight flush, flush and straight keys as well.
  if (royal) {
    keys.push_back(Key(Royal, cardsHeld, jokers, straights, 0, 1));
    keys.push_back(Key(Royal, cardsHeld, jokers));
  }
  if (suited && straights > 0) {
    keys.push_back(Key(StraightFlush, cardsHeld, jokers, gaps, straights, 2));
    keys.push_back(Key(StraightFlush, cardsHeld, jokers, gaps, 0, 1));
    keys.push_back(Key(StraightFlush, cardsHeld, jokers));
  }
  if (suited) keys.push_back(Key(Flush, cardsHeld, jokers));
  if (straights > 0) {
    keys.push_back(Key(Straight, cardsHeld, jokers, gaps, straights, 2));
    keys.push_back(Key(Straight, cardsHeld, jokers, gaps, 0, 1));
    keys.push_back(Key(Straight, cardsHeld, jokers));
  }
  // Without this key a hold of mixed suits that fits no straight would have no key at all, and no
  // rule could ever name it.
  if (!suited && straights == 0) keys.push_back(Key(Unrelated, cardsHeld, jokers, naturals));
  return keys;
}

// `level` tells which details the key really carries; in a more general key they are zero and must
// stay unsaid. `cards` includes the jokers, so three cards to a flush, one of them a joker, read
// "three to a flush with one joker".
std::string HoldRuleWords(uint32_t key) {
  const uint32_t kind = key & 15;
  const uint32_t cards = (key >> 4) & 7;
  const uint32_t jokers = (key >> 7) & 3;
  const uint32_t a = (key >> 9) & 15;
  const uint32_t b = (key >> 13) & 15;
  const uint32_t level = (key >> 17) & 3;
  std::string words;
  const auto draw = [&](const char* to) {
    words = kNumbers[cards];
    words += " to a ";
    words += to;
    words += WithJokers(jokers);
  };
  switch (kind) {
    case JokersOnly:
      return jokers == 0   ? "nothing: draw five new cards"
             : jokers == 1 ? "one joker"
                           : "two jokers";
    case Made:
      words = kDealtWords[a];
      // At level 0 the joker field holds kAnyJokers, which is not a count and gets no words.
      if (level == 1) words += jokers == 0 ? " without a joker" : WithJokers(jokers);
      return words;
    case AllFive:
      return "all five cards, whatever they make";
    case Groups:
      words = kGroupWords[a];
      words += AndJokers(jokers);
      if (b > 0) {
        words += ", and ";
        words += kNumbers[b];
        words += b == 1 ? " other card" : " other cards";
      }
      return words;
    case Royal:
      draw("royal flush");
      if (level == 1) words += StraightsWords(a);
      return words;
    case StraightFlush:
    case Straight:
      draw(kind == Straight ? "straight" : "straight flush");
      if (level >= 1) words += GapWords(a);
      if (level == 2) words += StraightsWords(b);
      return words;
    case Flush:
      draw("flush");
      return words;
    case Unrelated:
      words = kNumbers[a];
      words += " cards that fit no straight and no flush";
      words += AndJokers(jokers);
      return words;
    case Single:
      words = level == 1 ? kRankWords[a] : "a single card";
      words += AndJokers(jokers);
      return words;
    case AnythingElse:
      return "anything else";
    default:
      return "?";
  }
}

namespace {

struct Entry {
  uint32_t key;  // dense
  float value;   // the value of the hold the key picks among the deal's holds that fit it
};

struct ClassData {
  double weight = 0;  // its share of all deals
  // What the deal is worth when no listed rule fits it.
  float fallback = 0;
  std::vector<Entry> entries;
};

// Runs `work` on the calling thread and on threads - 1 new ones, and returns when all are done.
// Each new thread gets its own copy of the callable, so counters they share must be captured by
// reference.
template <typename Work>
void OnThreads(int threads, Work work) {
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

std::array<int64_t, 6> DrawsByDiscards() {
  std::array<int64_t, 6> draws{};
  for (int k = 0; k <= 5; ++k) draws[k] = FreshDraws(k);
  return draws;
}

// The ranked list being improved, and for every deal the two earliest rules that fit it (a
// missing one is "anything else"), which is all a change of one rule needs.
class Ordering {
 public:
  // Keeps only a reference to `classes`, which must outlive this object and keep its entries
  // unchanged, since the index from key to deals is built once, here.
  Ordering(const std::vector<ClassData>& classes, int keys) : myClasses(classes), myByKey(keys) {
    myPosition.assign(static_cast<size_t>(keys), -1);
    for (size_t c = 0; c < classes.size(); ++c) {
      for (const Entry& e : classes[c].entries) myByKey[e.key].push_back(static_cast<int32_t>(c));
    }
    myFirst.resize(classes.size());
    mySecond.resize(classes.size());
  }

  void Set(std::vector<int> list) {
    myList = std::move(list);
    Renumber();
    for (size_t c = 0; c < myClasses.size(); ++c) Refresh(c);
  }
  const std::vector<int>& List() const { return myList; }
  int Size() const { return static_cast<int>(myList.size()); }
  bool Present(int key) const { return myPosition[static_cast<size_t>(key)] >= 0; }

  // The weights are shares of all deals, so this is the average value of a deal played by the
  // list.
  double Objective() const {
    double total = 0;
    for (size_t c = 0; c < myClasses.size(); ++c) total += myClasses[c].weight * myFirst[c].value;
    return total;
  }

  // The best place for `key` (its index in the list without it; -1: left out) and what that gains
  // over where it is now.
  std::pair<int, double> BestPlace(int key, bool mayAdd) {
    // All places are valued in one pass over the deals that fit the key. Each such deal puts the
    // difference the key would make at the place of the rule it has to beat, and a running sum
    // from the end then gives the gain of every place.
    const int at = myPosition[static_cast<size_t>(key)];
    const int others = Size() - (at >= 0 ? 1 : 0);
    myAdd.assign(static_cast<size_t>(others) + 1, 0.0);
    for (int32_t c : myByKey[static_cast<size_t>(key)]) {
      // The rival is the rule that decides the deal when `key` is not in the list.
      const Slot& rival = myFirst[static_cast<size_t>(c)].key == key
                              ? mySecond[static_cast<size_t>(c)]
                              : myFirst[static_cast<size_t>(c)];
      // "Anything else" stands behind the whole list, so even the last place beats it.
      int rivalAt = rival.key < 0 ? others : myPosition[static_cast<size_t>(rival.key)];
      // Places are counted in the list without `key`, so rules behind it move up by one.
      if (at >= 0 && rivalAt > at && rival.key >= 0) --rivalAt;
      myAdd[static_cast<size_t>(rivalAt)] += myClasses[static_cast<size_t>(c)].weight *
                                             (ValueOf(static_cast<size_t>(c), key) - rival.value);
    }
    // Placed at p, the key decides every deal whose rival comes at p or later.
    double gain = 0;
    double best = 0;
    int bestAt = -1;
    double now = 0;
    // With +3, -1 and +2 stored at places 0, 1 and 2, place 2 gains 2, place 1 gains 1 and place 0
    // gains 4, so place 0 wins.
    for (int p = others; p >= 0; --p) {
      gain += myAdd[static_cast<size_t>(p)];
      if (p == at) now = gain;
      // A place must gain more than leaving the key out, which counts as 0, and among equal places
      // the one nearest the end stays.
      if (gain > best + 1e-12) {
        best = gain;
        bestAt = p;
      }
    }
    if (at < 0 && !mayAdd) return {-1, 0.0};
    return {bestAt, best - (at >= 0 ? now : 0.0)};
  }

  // `at` is an index into the list without the key, as BestPlace returns it, so the old place has
  // to be erased before the insertion. Only deals that fit the key are refreshed: for the others
  // the order among their own rules has not changed.
  void Place(int key, int at) {
    const int was = myPosition[static_cast<size_t>(key)];
    if (was >= 0) myList.erase(myList.begin() + was);
    myPosition[static_cast<size_t>(key)] = -1;
    if (at >= 0) myList.insert(myList.begin() + at, key);
    Renumber();
    for (int32_t c : myByKey[static_cast<size_t>(key)]) Refresh(static_cast<size_t>(c));
  }

  // What leaving each rule of the list out would lose.
  std::vector<double> Losses() const {
    std::vector<double> loss(myPosition.size(), 0.0);
    for (size_t c = 0; c < myClasses.size(); ++c) {
      if (myFirst[c].key < 0) continue;
      // The second rule takes over when the first is left out. The loss is negative where that
      // rule plays the deal better, and it holds for leaving out one rule only, since the second
      // could be the next to go.
      loss[static_cast<size_t>(myFirst[c].key)] +=
          myClasses[c].weight * (myFirst[c].value - mySecond[c].value);
    }
    return loss;
  }

 private:
  struct Slot {
    int key = -1;
    float value = 0;
  };

  float ValueOf(size_t c, int key) const {
    for (const Entry& e : myClasses[c].entries) {
      if (static_cast<int>(e.key) == key) return e.value;
    }
    return myClasses[c].fallback;
  }

  void Renumber() {
    for (int& p : myPosition) p = -1;
    for (size_t i = 0; i < myList.size(); ++i)
      myPosition[static_cast<size_t>(myList[i])] = static_cast<int>(i);
  }

  // Finds the two earliest listed rules in one pass. For places 7, 3 and 5 in turn, 3 pushes 7
  // down to second, then 5 replaces 7.
  void Refresh(size_t c) {
    Slot a{-1, myClasses[c].fallback}, b{-1, myClasses[c].fallback};
    int atA = 1 << 30, atB = 1 << 30;
    for (const Entry& e : myClasses[c].entries) {
      const int p = myPosition[e.key];
      if (p < 0) continue;
      if (p < atA) {
        b = a;
        atB = atA;
        a = {static_cast<int>(e.key), e.value};
        atA = p;
      } else if (p < atB) {
        b = {static_cast<int>(e.key), e.value};
        atB = p;
      }
    }
    myFirst[c] = a;
    mySecond[c] = b;
  }

  const std::vector<ClassData>& myClasses;
  std::vector<std::vector<int32_t>> myByKey;
  std::vector<int> myPosition;
  std::vector<int> myList;
  std::vector<Slot> myFirst, mySecond;
  // Scratch space that BestPlace refills on each call, so two threads must not call it on one
  // Ordering.
  std::vector<double> myAdd;
};

// Moves every rule (and, when `mayAdd`, every rule not yet listed) to where it gains most, until
// a whole round gains nothing.
void Improve(Ordering& order, int keys, bool mayAdd, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    bool moved = false;
    for (int key = 0; key < keys; ++key) {
      if (!mayAdd && !order.Present(key)) continue;
      const auto [at, gain] = order.BestPlace(key, mayAdd);
      if (gain > 1e-10) {
        order.Place(key, at);
        moved = true;
      }
    }
    if (!moved) return;
  }
}

// The earliest of equal losses wins, and an empty list gives -1.
int Cheapest(const Ordering& order) {
  const std::vector<double> loss = order.Losses();
  int cheapest = -1;
  for (int key : order.List()) {
    if (cheapest < 0 || loss[static_cast<size_t>(key)] < loss[static_cast<size_t>(cheapest)])
      cheapest = key;
  }
  return cheapest;
}

// Leaves out every rule whose deals the rules after it play as well.
void DropFreeRules(Ordering& order) {
  // Only one rule goes per pass, and the losses are counted again after it. When two rules play
  // the same deals equally well, each is free only as long as the other stays, so dropping both at
  // once could lose value.
  for (;;) {
    const std::vector<double> loss = order.Losses();
    int freest = -1;
    for (int key : order.List()) {
      // No break here: the free rule nearest the end goes first.
      if (loss[static_cast<size_t>(key)] <= 1e-12) freest = key;
    }
    if (freest < 0) return;
    order.Place(freest, -1);
  }
}

std::string AnythingElseWords(int maxDiscards) {
  if (maxDiscards == 5) return "anything else: draw five new cards";
  if (maxDiscards == 0) return "no draw is allowed: keep all five cards";
  std::string words = "anything else: the ";
  words += kNumbers[static_cast<size_t>(5 - maxDiscards)];
  words += 5 - maxDiscards == 1 ? " highest card" : " highest cards";
  words += ", a joker above the ace";
  return words;
}

struct Pick {
  unsigned held = 0;
  int rank = 0;  // in the list; its size for anything else
};

// "Anything else": nothing, or the fewest cards the limit demands, jokers first, then the highest
// cards, an ace high; of cards of equal rank, by suit as SightOrder has them.
unsigned FallbackHold(const std::array<Card, 5>& dealt, int maxDiscards) {
  if (maxDiscards >= 5) return 0;
  // A limit of 3 means two cards must stay; a limit below 0 counts as 0 and keeps all five.
  const int keep = 5 - std::max(0, maxDiscards);
  const auto order = [&](int s) {
    return IsJoker(dealt[s]) ? 99 : RankValue(dealt[s]) * 8 + dealt[s].suit;
  };
  std::array<int, 5> slots = {0, 1, 2, 3, 4};
  std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) { return order(a) > order(b); });
  unsigned held = 0;
  for (int i = 0; i < keep; ++i) held |= 1u << slots[static_cast<size_t>(i)];
  return held;
}

// The first rule of the list (`rank` by key, -1 when unlisted) that fits one of the allowed holds,
// and among those holds the first by SightOrder; FallbackHold when none fits.
template <typename RankOf>
Pick PickHold(const std::array<Card, 5>& dealt, int maxDiscards, int listSize, RankOf rankOf) {
  Pick best{0, listSize};
  bool found = false;
  for (unsigned held = 0; held < kHoldCount; ++held) {
    const int discards = 5 - std::popcount(held);
    if (discards > maxDiscards) continue;
    int rank = listSize;
    // A hold ranks by the earliest listed rule among its keys.
    for (uint32_t key : HoldRuleKeys(dealt, held)) {
      const int r = rankOf(key);
      if (r >= 0) rank = std::min(rank, r);
    }
    if (rank >= listSize) continue;
    if (found && rank > best.rank) continue;
    // On equal rank the larger SightOrder wins, and a full tie keeps the hold with the lower bits.
    // DeriveStrategy settles ties the same way when it values a key; change one and the other has
    // to follow.
    if (found && rank == best.rank && SightOrder(dealt, held) <= SightOrder(dealt, best.held)) {
      continue;
    }
    best = {held, rank};
    found = true;
  }
  // The rank listSize is also the index of the "anything else" rule at the end of a Strategy.
  if (!found) best = {FallbackHold(dealt, maxDiscards), listSize};
  return best;
}

}  // namespace

// The search works on float values per deal class, which is enough to order rules; the shares,
// costs and returns it reports come from the replay at the end. The thread count changes only the
// speed: the merged keys are sorted and the final sums are whole numbers.
Strategy DeriveStrategy(const FreshDeckCounts& counts, int maxDiscards, int threads) {
  threads = std::max(1, threads);
  const std::vector<DealClass> deals = FreshDealClasses();
  const std::array<int64_t, 6> draws = DrawsByDiscards();
  int64_t allDeals = 0;
  for (const DealClass& d : deals) allDeals += d.deals;

  // Every deal's rules and the best value of each, on every thread.
  std::vector<ClassData> classes(deals.size());
  std::vector<std::vector<uint32_t>> seenKeys(static_cast<size_t>(threads));
  {
    // `next` hands out each deal once, so no two threads write the same element of `classes`, and
    // `part` gives each thread a key list of its own.
    std::atomic<size_t> next{0};
    std::atomic<int> part{0};
    OnThreads(threads, [&] {
      std::vector<uint32_t>& mine = seenKeys[static_cast<size_t>(part++)];
      // The huge negative value marks a key not yet met in the current deal.
      std::vector<float> byKey(kKeySpace, -1e30f);
      std::vector<uint32_t> sightByKey(kKeySpace, 0);
      std::vector<uint32_t> touched;
      for (size_t c = next++; c < deals.size(); c = next++) {
        const auto points = FreshHoldPoints(counts, deals[c].dealt);
        ClassData& data = classes[c];
        data.weight = static_cast<double>(deals[c].deals) / static_cast<double>(allDeals);
        for (unsigned held = 0; held < kHoldCount; ++held) {
          const int discards = 5 - std::popcount(held);
          if (discards > maxDiscards) continue;
          const auto value = static_cast<float>(static_cast<double>(points[held]) /
                                                static_cast<double>(draws[discards]));
          const uint32_t sight = SightOrder(deals[c].dealt, held);
          for (uint32_t key : HoldRuleKeys(deals[c].dealt, held)) {
            if (key == kNothingKey) continue;  // what "anything else" does when it may
            // sightByKey is not cleared between deals, so its old values may be read only after
            // this test has shown that the key was already met in this deal.
            if (byKey[key] < -1e29f) {
              touched.push_back(key);
            } else if (sight <= sightByKey[key]) {
              continue;
            }
            byKey[key] = value;
            sightByKey[key] = sight;
          }
        }
        const unsigned fallback = FallbackHold(deals[c].dealt, maxDiscards);
        data.fallback = static_cast<float>(static_cast<double>(points[fallback]) /
                                           static_cast<double>(draws[5 - std::popcount(fallback)]));
        std::sort(touched.begin(), touched.end());
        // Resetting only the keys this deal touched avoids clearing all 524288 entries for every
        // deal.
        for (uint32_t key : touched) {
          data.entries.push_back({key, byKey[key]});
          byKey[key] = -1e30f;
          mine.push_back(key);
        }
        touched.clear();
        // Duplicates go after each deal, so the list never grows far beyond the number of
        // different keys.
        std::sort(mine.begin(), mine.end());
        mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
      }
    });
  }
  std::vector<uint32_t> keyOf;
  for (const auto& mine : seenKeys) keyOf.insert(keyOf.end(), mine.begin(), mine.end());
  // Sorting the merged keys makes their numbering independent of which thread met which deal.
  std::sort(keyOf.begin(), keyOf.end());
  keyOf.erase(std::unique(keyOf.begin(), keyOf.end()), keyOf.end());
  std::vector<int> dense(kKeySpace, -1);
  for (size_t i = 0; i < keyOf.size(); ++i) dense[keyOf[i]] = static_cast<int>(i);
  for (ClassData& data : classes) {
    // From here on an entry's key is an index from 0 to keys - 1, the form Ordering expects; keyOf
    // leads back to the packed key.
    for (Entry& e : data.entries) e.key = static_cast<uint32_t>(dense[e.key]);
  }
  const int keys = static_cast<int>(keyOf.size());

  // A first order: the rules by the value of the holds they are best for, on average.
  std::vector<double> whenBest(static_cast<size_t>(keys), 0.0),
      bestWeight(static_cast<size_t>(keys), 0.0);
  for (const ClassData& data : classes) {
    float best = data.fallback;
    for (const Entry& e : data.entries) best = std::max(best, e.value);
    for (const Entry& e : data.entries) {
      // Every key that reaches the best value gets the credit, and a deal where the fallback beats
      // them all credits none.
      if (e.value < best) continue;
      whenBest[e.key] += data.weight * e.value;
      bestWeight[e.key] += data.weight;
    }
  }
  std::vector<int> first;
  for (int k = 0; k < keys; ++k) {
    // The test also keeps the averages below from dividing by zero. Keys left out here can still
    // enter through Improve.
    if (bestWeight[static_cast<size_t>(k)] > 0) first.push_back(k);
  }
  std::stable_sort(first.begin(), first.end(), [&](int a, int b) {
    return whenBest[static_cast<size_t>(a)] / bestWeight[static_cast<size_t>(a)] >
           whenBest[static_cast<size_t>(b)] / bestWeight[static_cast<size_t>(b)];
  });
  Ordering order(classes, keys);
  order.Set(first);
  Improve(order, keys, true, 8);
  // Down to the size a player can learn, the rule that costs least going first.
  int removed = 0;
  // One place is kept free for "anything else", which is added after the search.
  while (order.Size() > kMostStrategyRules - 1) {
    order.Place(Cheapest(order), -1);
    // Each removal hands its deals to other rules, which may then belong elsewhere, so the order
    // is tuned again after every 16.
    if (++removed % 16 == 0) Improve(order, keys, false, 2);
  }
  Improve(order, keys, false, 8);
  DropFreeRules(order);
  // Then a rule left out takes the place of the cheapest listed one whenever that gains.
  for (int round = 0; round < 4; ++round) {
    bool changed = false;
    for (int key = 0; key < keys; ++key) {
      if (order.Present(key)) continue;
      const auto [at, gain] = order.BestPlace(key, true);
      if (at < 0 || gain <= 1e-10) continue;
      // BestPlace cannot foresee what must leave to make room, so the swap is tried for real and
      // judged by the objective before and after.
      const double before = order.Objective();
      const std::vector<int> kept = order.List();
      order.Place(key, at);
      DropFreeRules(order);
      // The list was within the limit before this one addition, so one removal is enough.
      if (order.Size() > kMostStrategyRules - 1) order.Place(Cheapest(order), -1);
      const double after = order.Objective();
      // An equal result is accepted too when it needs fewer rules.
      if (after > before + 1e-10 ||
          (after > before - 1e-12 && order.Size() < static_cast<int>(kept.size()))) {
        changed = true;
        Improve(order, keys, false, 2);
      } else {
        order.Set(kept);
      }
    }
    if (!changed) break;
  }
  // The last round may have left rules that no longer earn anything. With a limit of 0 every rule
  // ends up free, as the only hold allowed is the fallback's, and "anything else" stands alone.
  DropFreeRules(order);

  Strategy strategy;
  strategy.maxDiscards = maxDiscards;
  strategy.dealClasses = static_cast<int64_t>(deals.size());
  for (int key : order.List()) {
    StrategyRule rule;
    // The packed key is stored, because ChooseByStrategy compares it with what HoldRuleKeys
    // returns.
    rule.key = keyOf[static_cast<size_t>(key)];
    rule.words = HoldRuleWords(rule.key);
    strategy.rules.push_back(rule);
  }
  StrategyRule last;
  last.key = kAnythingElseKey;
  last.words = AnythingElseWords(maxDiscards);
  // This must come before the replay: ChooseByStrategy takes the last rule as the one for deals
  // nothing else fits.
  strategy.rules.push_back(last);

  // The list played exactly over every deal, beside the best hold of each.
  __int128 common = 1;
  for (int k = 0; k <= 5; ++k) common = std::lcm(static_cast<int64_t>(common), draws[k]);
  struct Sums {
    __int128 list = 0, perfect = 0;
    std::vector<__int128> decides, lost;
  };
  std::vector<Sums> sums(static_cast<size_t>(threads));
  {
    std::atomic<size_t> next{0};
    std::atomic<int> part{0};
    OnThreads(threads, [&] {
      Sums& mine = sums[static_cast<size_t>(part++)];
      mine.decides.assign(strategy.rules.size(), 0);
      mine.lost.assign(strategy.rules.size(), 0);
      for (size_t c = next++; c < deals.size(); c = next++) {
        const auto points = FreshHoldPoints(counts, deals[c].dealt);
        const StrategyChoice choice = ChooseByStrategy(strategy, deals[c].dealt);
        const uint8_t best = BestFreshHold(counts, deals[c].dealt, maxDiscards);
        // Average points of the hold, times the deals in the class, times `common`, still a whole
        // number.
        const auto worth = [&](unsigned held) {
          return static_cast<__int128>(deals[c].deals) * points[held] *
                 (common / draws[5 - std::popcount(held)]);
        };
        const __int128 chosen = worth(choice.held);
        const __int128 perfect = worth(best);
        mine.list += chosen;
        mine.perfect += perfect;
        mine.decides[static_cast<size_t>(choice.rule)] += deals[c].deals;
        mine.lost[static_cast<size_t>(choice.rule)] += perfect - chosen;
      }
    });
  }
  // Dividing by this takes out both factors of `worth` and leaves points per hand.
  const long double hands = static_cast<long double>(allDeals) * static_cast<long double>(common);
  __int128 list = 0, perfect = 0;
  for (size_t r = 0; r < strategy.rules.size(); ++r) {
    __int128 decides = 0, lost = 0;
    for (const Sums& s : sums) {
      decides += s.decides[r];
      lost += s.lost[r];
    }
    strategy.rules[r].decides =
        static_cast<double>(static_cast<long double>(decides) / static_cast<long double>(allDeals));
    // Averaged over all hands, not just those the rule decides, so the costs add up to `perfect`
    // less `listReturn`, apart from rounding.
    strategy.rules[r].cost = static_cast<double>(static_cast<long double>(lost) / hands);
  }
  for (const Sums& s : sums) {
    list += s.list;
    perfect += s.perfect;
  }
  strategy.listReturn = static_cast<double>(static_cast<long double>(list) / hands);
  strategy.perfect = static_cast<double>(static_cast<long double>(perfect) / hands);
  return strategy;
}

// Needs at least the final rule in the list. The limit comes from the strategy itself, so a list
// is played under the limit it was derived for.
StrategyChoice ChooseByStrategy(const Strategy& strategy, const std::array<Card, 5>& dealt) {
  const int listed = static_cast<int>(strategy.rules.size()) - 1;  // without anything else
  const Pick pick = PickHold(dealt, strategy.maxDiscards, listed, [&](uint32_t key) {
    for (int r = 0; r < listed; ++r) {
      if (strategy.rules[static_cast<size_t>(r)].key == key) return r;
    }
    return -1;
  });
  return {static_cast<uint8_t>(pick.held), pick.rank};
}
