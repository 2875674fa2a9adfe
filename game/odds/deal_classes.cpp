#include "game/odds/deal_classes.h"

#include <bit>

namespace {

constexpr std::array<uint8_t, 13> kRanks = {2, 3, 4, 5, 6, 7, 8, 9, 10, 'J', 'Q', 'K', 'A'};
constexpr uint32_t kAllRanks = (1u << 13) - 1;

// The ranks held in each suit, each suit's set no larger (as a number) than the one before: the
// four suits' sets as a multiset, which is what a renaming of the suits leaves alone.
struct Placing {
  std::array<std::vector<uint32_t>, 6> masksOfSize;  // ascending
  std::array<uint32_t, 4> suits{};
  int jokers = 0;
  std::vector<DealClass>* classes = nullptr;
};

void PlaceSuits(Placing& p, int suit, int left, uint32_t ceiling) {
  std::array<uint32_t, 4>& suits = p.suits;
  if (suit == 4) {
    if (left != 0) return;
    DealClass deal;
    int n = 0;
    for (int s = 0; s < 4; ++s) {
      for (int r = 0; r < 13; ++r) {
        if (suits[s] & (1u << r)) deal.dealt[n++] = Card{static_cast<uint8_t>(s + 1), kRanks[r]};
      }
    }
    while (n < 5) deal.dealt[n++] = JokerCard;
    // 24 renamings, less those that only swap suits holding the same ranks; and which of the two
    // jokers a lone joker is.
    int64_t renamings = 24;
    for (int s = 0; s < 4;) {
      int same = 1;
      while (s + same < 4 && suits[s + same] == suits[s]) ++same;
      for (int k = 2; k <= same; ++k) renamings /= k;
      s += same;
    }
    deal.deals = renamings * (p.jokers == 1 ? 2 : 1);
    p.classes->push_back(deal);
    return;
  }
  for (int size = 0; size <= left; ++size) {
    for (uint32_t mask : p.masksOfSize[size]) {
      if (mask > ceiling) break;
      suits[suit] = mask;
      PlaceSuits(p, suit + 1, left - size, mask);
    }
  }
}

}  // namespace

std::vector<DealClass> FreshDealClasses() {
  std::vector<DealClass> classes;
  Placing p;
  p.classes = &classes;
  for (uint32_t mask = 0; mask <= kAllRanks; ++mask) {
    const int size = std::popcount(mask);
    if (size <= 5) p.masksOfSize[size].push_back(mask);
  }
  for (int jokers = 0; jokers <= 2; ++jokers) {
    p.jokers = jokers;
    PlaceSuits(p, 0, 5 - jokers, kAllRanks);
  }
  return classes;
}
