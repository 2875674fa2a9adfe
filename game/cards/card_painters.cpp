/*
 * Draws playing cards by laying ready-made pictures over one another at fixed pixel offsets from
 * the card's top left corner. PaintCard chooses a painter by rank; the painters of faces with a
 * suit lay down the blank card, its corner indices and small pips through PaintCardFrame, and then
 * the centre. Later pictures cover earlier ones, so the order of the calls matters. InitCardImages
 * has to run first, because a picture that is not built yet comes back null and is skipped.
 */
#include "game/cards/card_painters.h"

#include <array>
#include <string>

#include "game/cards/card_images.h"
#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/toolkit/table_layout.h"

namespace {

struct Offset {
  int8_t dx = 0;
  int8_t dy = 0;
};

struct IndexOffsets {
  Offset upright;
  Offset inverted;
};

// Index placements of one rank, which differ by a pixel here and there between the colours.
struct RankIndexOffsets {
  IndexOffsets red;
  IndexOffsets black;
};

enum class Motif : uint8_t { MediumPip, MediumPipTurned, Group };

// The group is read only when motif is Group; Pip and Turned leave it at its default.
struct Placement {
  Motif motif = Motif::MediumPip;
  Offset at;
  PipGroup group = PipGroup::SevenUpper;
};

constexpr IndexOffsets kUsual{{1, 2}, {45, 69}};
constexpr IndexOffsets kFurtherIn{{2, 2}, {45, 69}};

void Put(int16_t x, int16_t y, const uint8_t* image) {
  // A suit index outside 0..3 has no pictures; the card is drawn without them.
  if (image != nullptr) PutImage(x, y, image, CopyPut);
}

bool IsRedSuit(int16_t suitIndex) {
  return suitIndex == 0 || suitIndex == 1;
}

// Any index but 0 and 1 counts as black, even one outside 0..3, so a card with such a suit still
// gets its corner indices, though no pips.
IndexColour SuitColour(int16_t suitIndex) {
  return IsRedSuit(suitIndex) ? IndexColour::Red : IndexColour::Black;
}

void PaintCardFrame(int16_t suitIndex, int16_t x, int16_t y, const RankIndexOffsets& offsets,
                    uint8_t rank) {
  const IndexColour colour = SuitColour(suitIndex);
  const IndexOffsets& at = colour == IndexColour::Red ? offsets.red : offsets.black;
  Put(x, y, CardBlankImage());
  Put(x + at.upright.dx, y + at.upright.dy, IndexImage(rank, colour, false));
  Put(x + at.inverted.dx, y + at.inverted.dy, IndexImage(rank, colour, true));
  Put(x + 1, y + 11, SmallPipImage(suitIndex, false));
  Put(x + 44, y + 58, SmallPipImage(suitIndex, true));
}

struct PipCardLayout {
  RankIndexOffsets index;
  std::array<Placement, 8> centre;
  // The number of placements, not of pips: the 7 has 3, a group of five and two single pips. The
  // unused entries of centre are upright pips at (0, 0), so drawing must stop at count.
  uint8_t count;
};

constexpr Placement Pip(int8_t dx, int8_t dy) {
  return {Motif::MediumPip, {dx, dy}};
}
// A pip of the card's lower half, turned as on a printed card.
constexpr Placement Turned(int8_t dx, int8_t dy) {
  return {Motif::MediumPipTurned, {dx, dy}};
}
constexpr Placement Group(PipGroup group, int8_t dx, int8_t dy) {
  return {Motif::Group, {dx, dy}, group};
}

// Ranks 2..10, in drawing order.
const std::array<PipCardLayout, 9> kPipCards{{
    {{kFurtherIn, {{1, 2}, {46, 69}}}, {Pip(19, 8), Turned(19, 55)}, 2},
    {{{{2, 2}, {46, 69}}, kUsual}, {Pip(19, 8), Pip(19, 32), Turned(19, 55)}, 3},
    {{{{1, 2}, {47, 69}}, kUsual}, {Pip(11, 8), Turned(11, 55), Pip(27, 8), Turned(27, 55)}, 4},
    {{kUsual, kUsual}, {Pip(11, 8), Turned(11, 55), Pip(19, 32), Pip(27, 8), Turned(27, 55)}, 5},
    {{kUsual, kUsual},
     {Pip(11, 8), Pip(11, 32), Turned(11, 55), Pip(27, 8), Pip(27, 32), Turned(27, 55)},
     6},
    {{kFurtherIn, kUsual},
     {Group(PipGroup::SevenUpper, 11, 10), Turned(11, 55), Turned(27, 55)},
     3},
    {{kFurtherIn, kUsual},
     {Pip(11, 8), Pip(11, 24), Turned(11, 40), Turned(11, 55), Pip(27, 8), Pip(27, 24),
      Turned(27, 40), Turned(27, 55)},
     8},
    {{kFurtherIn, kUsual},
     {Pip(11, 8), Turned(11, 55), Group(PipGroup::NineMiddle, 11, 24), Pip(27, 8), Turned(27, 55)},
     5},
    {{kUsual, kUsual}, {Group(PipGroup::TenUpper, 11, 8), Group(PipGroup::TenLower, 11, 38)}, 2},
}};

const uint8_t* PlacementImage(const Placement& placement, int16_t suitIndex) {
  switch (placement.motif) {
    case Motif::MediumPip:
      return MediumPipImage(suitIndex, false);
    case Motif::MediumPipTurned:
      return MediumPipImage(suitIndex, true);
    case Motif::Group:
      return PipGroupImage(placement.group, suitIndex);
  }
  return nullptr;
}

}  // namespace

void PaintAce(int16_t suitIndex, int16_t x, int16_t y) {
  PaintCardFrame(suitIndex, x, y, {kFurtherIn, kFurtherIn}, 'A');
  Put(x + 16, y + 27, BigPipImage(suitIndex));
}

void PaintPips(uint8_t rank, int16_t suitIndex, int16_t x, int16_t y) {
  if (rank < 2 || rank > 10) return;
  const PipCardLayout& layout = kPipCards[rank - 2];
  PaintCardFrame(suitIndex, x, y, layout.index, rank);
  for (int i = 0; i < layout.count; ++i) {
    const Placement& placement = layout.centre[i];
    Put(x + placement.at.dx, y + placement.at.dy, PlacementImage(placement, suitIndex));
  }
}

void PaintCourtCard(uint8_t rank, int16_t suitIndex, int16_t x, int16_t y) {
  RankIndexOffsets offsets{kUsual, kUsual};
  Offset upperPip{11, 9};
  Offset lowerPip{33, 57};
  switch (rank) {
    case 'J':
      break;
    case 'Q':
      // The black queens' upright index sits at (1, 1), a pixel higher than usual, on the card's
      // outline; its picture carries the outline's corner pixel.
      offsets = {kFurtherIn, {{1, 1}, {45, 69}}};
      break;
    case 'K':
      offsets = {kFurtherIn, kUsual};
      // On the king of diamonds both pips stand a pixel nearer the middle: 11 becomes 12 and 33
      // becomes 32.
      if (suitIndex == 0) {
        upperPip = {12, 9};
        lowerPip = {32, 57};
      }
      break;
    default:
      // Returns before anything is drawn, so another rank leaves the screen as it was.
      return;
  }
  PaintCardFrame(suitIndex, x, y, offsets, rank);
  // The portrait starts at (10, 8) and would cover the upper pip at (11, 9), so the pips are drawn
  // after it.
  Put(x + 10, y + 8, CourtPortraitImage(rank, suitIndex));
  Put(x + upperPip.dx, y + upperPip.dy, SmallPipImage(suitIndex, false));
  Put(x + lowerPip.dx, y + lowerPip.dy, SmallPipImage(suitIndex, true));
}

void PaintJoker(int16_t x, int16_t y) {
  Put(x, y, JokerCardImage());
}

void PaintCardBack(int16_t x, int16_t y) {
  Put(x, y, CardBackImage());
}

void PaintCard(Card card, int16_t x, int16_t y) {
  // Suits count from 1 in a Card and from 0 in the picture tables. A joker's suit is not used.
  const int16_t suitIndex = static_cast<int16_t>(card.suit - 1);
  switch (card.rank) {
    case 1:
      PaintJoker(x, y);
      return;
    case 'A':
      PaintAce(suitIndex, x, y);
      return;
    case 'J':
    case 'Q':
    case 'K':
      PaintCourtCard(card.rank, suitIndex, x, y);
      return;
    default:
      break;
  }
  if (card.rank >= 2 && card.rank <= 10) {
    PaintPips(card.rank, suitIndex, x, y);
    return;
  }
  // A card no sound deck holds: say what it was instead of drawing it.
  const std::string text = "Add was: " + std::to_string(suitIndex * 13) +
                           " CH was: " + std::to_string(static_cast<int>(card.rank));
  // Goes to a fixed place on the screen, whatever x and y are, and the pause holds up the caller.
  // A card of suit 2 and rank 11 gives "Add was: 13 CH was: 11".
  OutTextXY(20, 20, text);
  Delay(6000);
}

void ShowCardBack(int16_t slot) {
  // Only slots 1..5 are looked up in slotX; another slot draws nothing.
  if (slot < 1 || slot > 5) return;
  PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
}

void ShowCardBacks() {
  for (int16_t slot = 1; slot <= 5; ++slot) ShowCardBack(slot);
}
