#include "game/cards/card_images.h"

#include <array>
#include <string_view>
#include <vector>

#include "card_picture_sources.h"
#include "game/toolkit/hex_picture.h"

namespace {

using Image = std::vector<uint8_t>;

// A picture as one palette index per pixel, for the pictures that are made from others.
struct PixelGrid {
  int16_t width = 0;
  int16_t height = 0;
  std::vector<uint8_t> pixels;
};

struct CardImagesType {
  Image blank;
  Image back;
  Image joker;
  std::array<Image, 4> bigPip;
  std::array<Image, 4> mediumPip;
  std::array<Image, 4> mediumPipInverted;
  std::array<Image, 4> smallPip;
  std::array<Image, 4> smallPipInverted;
  // [PipGroup][suit]
  std::array<std::array<Image, 4>, 4> pipGroup;
  // [rank slot][IndexColour][inverted]
  std::array<std::array<std::array<Image, 2>, 2>, 13> index;
  // [jack, queen, king][suit]
  std::array<std::array<Image, 4>, 3> court;
  bool ready = false;
};

CardImagesType CardImages;

constexpr uint8_t kWhite = 15;
constexpr uint8_t kLightBlue = 9;
constexpr uint8_t kRed = 4;
constexpr uint8_t kBlack = 0;
// The medium pip's ink is centred on this pixel of its picture.
constexpr int kPipInkCentreX = 9;
constexpr int kPipInkCentreY = 8;

int RowBytes(int width) {
  return (width + 7) / 8;
}

PixelGrid GridFromImage(const Image& image) {
  PixelGrid grid;
  grid.width = ImageWidth(image.data());
  grid.height = ImageHeight(image.data());
  const int planeBytes = RowBytes(grid.width);
  grid.pixels.resize(static_cast<size_t>(grid.width) * grid.height);
  for (int y = 0; y < grid.height; ++y) {
    const uint8_t* row = image.data() + 4 + static_cast<size_t>(y) * 4 * planeBytes;
    for (int x = 0; x < grid.width; ++x) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        if (row[plane * planeBytes + x / 8] & bit) colour |= static_cast<uint8_t>(8 >> plane);
      }
      grid.pixels[static_cast<size_t>(y) * grid.width + x] = colour;
    }
  }
  return grid;
}

PixelGrid GridFromHex(std::string_view name, std::string_view text) {
  return GridFromImage(ImageFromHex(name, text));
}

Image ImageFromGrid(const PixelGrid& grid) {
  const int planeBytes = RowBytes(grid.width);
  Image image(4 + static_cast<size_t>(grid.height) * 4 * planeBytes + 2, 0);
  image[0] = static_cast<uint8_t>((grid.width - 1) & 0xFF);
  image[1] = static_cast<uint8_t>((grid.width - 1) >> 8);
  image[2] = static_cast<uint8_t>((grid.height - 1) & 0xFF);
  image[3] = static_cast<uint8_t>((grid.height - 1) >> 8);
  for (int y = 0; y < grid.height; ++y) {
    uint8_t* row = image.data() + 4 + static_cast<size_t>(y) * 4 * planeBytes;
    for (int x = 0; x < grid.width; ++x) {
      const uint8_t colour = grid.pixels[static_cast<size_t>(y) * grid.width + x];
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      for (int plane = 0; plane < 4; ++plane) {
        if (colour & (8 >> plane)) row[plane * planeBytes + x / 8] |= bit;
      }
    }
  }
  return image;
}

uint8_t& At(PixelGrid& grid, int x, int y) {
  return grid.pixels[static_cast<size_t>(y) * grid.width + x];
}

PixelGrid TurnedHalf(const PixelGrid& grid) {
  PixelGrid turned = grid;
  std::copy(grid.pixels.rbegin(), grid.pixels.rend(), turned.pixels.begin());
  return turned;
}

PixelGrid Recoloured(PixelGrid grid, const std::array<uint8_t, 16>& mapping) {
  for (uint8_t& pixel : grid.pixels) pixel = mapping[pixel];
  return grid;
}

std::array<uint8_t, 16> IdentityMapping() {
  std::array<uint8_t, 16> mapping{};
  for (uint8_t i = 0; i < 16; ++i) mapping[i] = i;
  return mapping;
}

// The indices are drawn in black on white; the red ones are the same in red.
PixelGrid RedFromBlack(const PixelGrid& grid) {
  std::array<uint8_t, 16> mapping = IdentityMapping();
  mapping[kBlack] = kRed;
  return Recoloured(grid, mapping);
}

// A pip turned half a turn about its ink's centre (9, 8) rather than about the middle of its
// picture, so that a turned pip stands exactly where the upright one would.
PixelGrid TurnedAboutInk(const PixelGrid& pip) {
  PixelGrid turned{pip.width, pip.height,
                   std::vector<uint8_t>(static_cast<size_t>(pip.width) * pip.height, kWhite)};
  for (int y = 0; y < pip.height; ++y) {
    for (int x = 0; x < pip.width; ++x) {
      const int fromX = 2 * kPipInkCentreX - x;
      const int fromY = 2 * kPipInkCentreY - y;
      if (fromX < 0 || fromY < 0 || fromX >= pip.width || fromY >= pip.height) continue;
      At(turned, x, y) = pip.pixels[static_cast<size_t>(fromY) * pip.width + fromX];
    }
  }
  return turned;
}

// Where a group's pips stand, as the medium pips' places on the card, so that a group lines up
// with the single pips drawn around it.
struct GroupPip {
  int8_t x, y;
  bool turned;
};
struct GroupLayout {
  int8_t x, y, width, height;  // the group's own place on the card
  std::array<GroupPip, 5> pips;
};

// The 7: two rows of the side columns and the pip between the top and middle rows. The 9: the
// side columns' second and third rows and the centre. The 10: each half's two rows and the pip
// between them. A pip below the card's middle is turned, as on a printed card.
constexpr std::array<GroupLayout, 4> kGroupLayouts{{
    {11,
     10,
     33,
     38,
     {{{11, 8, false}, {27, 8, false}, {19, 20, false}, {11, 32, false}, {27, 32, false}}}},
    {11,
     24,
     33,
     31,
     {{{11, 24, false}, {27, 24, false}, {19, 31, false}, {11, 39, true}, {27, 39, true}}}},
    {11,
     8,
     33,
     31,
     {{{11, 8, false}, {27, 8, false}, {19, 16, false}, {11, 24, false}, {27, 24, false}}}},
    {11,
     38,
     33,
     31,
     {{{11, 39, true}, {27, 39, true}, {19, 47, true}, {11, 55, true}, {27, 55, true}}}},
}};

PixelGrid PipGroupPicture(const GroupLayout& layout, const PixelGrid& pip,
                          const PixelGrid& turned) {
  PixelGrid group{layout.width, layout.height,
                  std::vector<uint8_t>(static_cast<size_t>(layout.width) * layout.height, kWhite)};
  for (const GroupPip& place : layout.pips) {
    const PixelGrid& source = place.turned ? turned : pip;
    for (int y = 0; y < source.height; ++y) {
      for (int x = 0; x < source.width; ++x) {
        const int gx = place.x - layout.x + x;
        const int gy = place.y - layout.y + y;
        if (gx < 0 || gy < 0 || gx >= group.width || gy >= group.height) continue;
        const uint8_t colour = source.pixels[static_cast<size_t>(y) * source.width + x];
        // Neighbouring pips' white grounds overlap; ink wins over ground.
        if (colour != kWhite) At(group, gx, gy) = colour;
      }
    }
  }
  return group;
}

// A court portrait: the upper half as drawn, the lower half the same turned half a turn, a
// divider between them and a light-blue border around the whole.
PixelGrid CourtPortrait(const PixelGrid& upperHalf) {
  const int16_t width = static_cast<int16_t>(upperHalf.width + 2);
  const int16_t height = static_cast<int16_t>(upperHalf.height * 2 + 3);
  PixelGrid portrait{width, height,
                     std::vector<uint8_t>(static_cast<size_t>(width) * height, kLightBlue)};
  const PixelGrid lowerHalf = TurnedHalf(upperHalf);
  const int lowerTop = upperHalf.height + 2;
  for (int y = 0; y < upperHalf.height; ++y) {
    for (int x = 0; x < upperHalf.width; ++x) {
      const size_t i = static_cast<size_t>(y) * upperHalf.width + x;
      At(portrait, 1 + x, 1 + y) = upperHalf.pixels[i];
      At(portrait, 1 + x, lowerTop + y) = lowerHalf.pixels[i];
    }
  }
  return portrait;
}

constexpr size_t kRankSlotFour = 2;
constexpr size_t kRankSlotQueen = 10;

int RankSlot(uint8_t rank) {
  if (rank >= 2 && rank <= 10) return rank - 2;
  switch (rank) {
    case 'J':
      return 9;
    case 'Q':
      return 10;
    case 'K':
      return 11;
    case 'A':
      return 12;
    default:
      return -1;
  }
}

int CourtSlot(uint8_t rank) {
  switch (rank) {
    case 'J':
      return 0;
    case 'Q':
      return 1;
    case 'K':
      return 2;
    default:
      return -1;
  }
}

bool ValidSuit(int16_t suitIndex) {
  return suitIndex >= 0 && suitIndex <= 3;
}

const uint8_t* Pointer(const Image& image) {
  return image.empty() ? nullptr : image.data();
}

}  // namespace

void InitCardImages() {
  if (CardImages.ready) return;
  CardImages.blank = ImageFromHex("card_blank", kCardBlank);
  CardImages.back = ImageFromHex("card_back", kCardBack);
  CardImages.joker = ImageFromHex("joker_card", kJokerCard);

  struct SuitSources {
    std::string_view big, medium, small;
  };
  const std::array<SuitSources, 4> suits{{
      {kBigDiamond, kMediumDiamond, kSmallDiamond},
      {kBigHeart, kMediumHeart, kSmallHeart},
      {kBigClub, kMediumClub, kSmallClub},
      {kBigSpade, kMediumSpade, kSmallSpade},
  }};
  for (size_t s = 0; s < suits.size(); ++s) {
    CardImages.bigPip[s] = ImageFromHex("big pip", suits[s].big);
    const PixelGrid medium = GridFromHex("medium pip", suits[s].medium);
    const PixelGrid mediumTurned = TurnedAboutInk(medium);
    CardImages.mediumPip[s] = ImageFromGrid(medium);
    CardImages.mediumPipInverted[s] = ImageFromGrid(mediumTurned);
    CardImages.smallPip[s] = ImageFromHex("small pip", suits[s].small);
    CardImages.smallPipInverted[s] =
        ImageFromGrid(TurnedHalf(GridFromImage(CardImages.smallPip[s])));
    for (size_t g = 0; g < kGroupLayouts.size(); ++g) {
      CardImages.pipGroup[g][s] =
          ImageFromGrid(PipGroupPicture(kGroupLayouts[g], medium, mediumTurned));
    }
  }

  const std::array<std::string_view, 13> indices{
      kIndexTwo,  kIndexThree, kIndexFour, kIndexFive,  kIndexSix,  kIndexSeven, kIndexEight,
      kIndexNine, kIndexTen,   kIndexJack, kIndexQueen, kIndexKing, kIndexAce};
  for (size_t r = 0; r < indices.size(); ++r) {
    const PixelGrid black = GridFromHex("index", indices[r]);
    const PixelGrid red = RedFromBlack(black);
    auto& slot = CardImages.index[r];
    slot[static_cast<int>(IndexColour::Red)][0] = ImageFromGrid(red);
    PixelGrid redTurned = TurnedHalf(red);
    PixelGrid blackUpright = black;
    // Two painters put an index a pixel further out than the rest, onto the card's outline: the
    // red 4's turned index lies on the right edge, the black queens' upright one on the rounded
    // top-left corner. There the picture carries the outline, or it would cut a notch into it.
    if (r == kRankSlotFour) {
      for (int y = 0; y < redTurned.height; ++y) At(redTurned, redTurned.width - 1, y) = kBlack;
    }
    if (r == kRankSlotQueen) At(blackUpright, 0, 0) = kBlack;
    slot[static_cast<int>(IndexColour::Red)][1] = ImageFromGrid(redTurned);
    slot[static_cast<int>(IndexColour::Black)][0] = ImageFromGrid(blackUpright);
    slot[static_cast<int>(IndexColour::Black)][1] = ImageFromGrid(TurnedHalf(black));
  }

  // [jack, queen, king][suit]: every court card has a portrait of its own.
  const std::array<std::array<std::string_view, 4>, 3> courts{{
      {kCourtJackDiamonds, kCourtJackHearts, kCourtJackClubs, kCourtJackSpades},
      {kCourtQueenDiamonds, kCourtQueenHearts, kCourtQueenClubs, kCourtQueenSpades},
      {kCourtKingDiamonds, kCourtKingHearts, kCourtKingClubs, kCourtKingSpades},
  }};
  for (size_t c = 0; c < courts.size(); ++c) {
    for (size_t s = 0; s < courts[c].size(); ++s) {
      CardImages.court[c][s] =
          ImageFromGrid(CourtPortrait(GridFromHex("court portrait", courts[c][s])));
    }
  }
  CardImages.ready = true;
}

bool CardImagesReady() {
  return CardImages.ready;
}

const uint8_t* CardBlankImage() {
  return Pointer(CardImages.blank);
}
const uint8_t* CardBackImage() {
  return Pointer(CardImages.back);
}
const uint8_t* JokerCardImage() {
  return Pointer(CardImages.joker);
}

const uint8_t* BigPipImage(int16_t suitIndex) {
  return ValidSuit(suitIndex) ? Pointer(CardImages.bigPip[suitIndex]) : nullptr;
}

const uint8_t* MediumPipImage(int16_t suitIndex, bool inverted) {
  if (!ValidSuit(suitIndex)) return nullptr;
  return Pointer(inverted ? CardImages.mediumPipInverted[suitIndex]
                          : CardImages.mediumPip[suitIndex]);
}

const uint8_t* SmallPipImage(int16_t suitIndex, bool inverted) {
  if (!ValidSuit(suitIndex)) return nullptr;
  return Pointer(inverted ? CardImages.smallPipInverted[suitIndex]
                          : CardImages.smallPip[suitIndex]);
}

const uint8_t* IndexImage(uint8_t rank, IndexColour colour, bool inverted) {
  const int slot = RankSlot(rank);
  if (slot < 0) return nullptr;
  return Pointer(CardImages.index[slot][static_cast<int>(colour)][inverted ? 1 : 0]);
}

const uint8_t* CourtPortraitImage(uint8_t rank, int16_t suitIndex) {
  const int slot = CourtSlot(rank);
  if (slot < 0 || !ValidSuit(suitIndex)) return nullptr;
  return Pointer(CardImages.court[slot][suitIndex]);
}

const uint8_t* PipGroupImage(PipGroup group, int16_t suitIndex) {
  const auto slot = static_cast<size_t>(group);
  if (!ValidSuit(suitIndex) || slot >= kGroupLayouts.size()) return nullptr;
  return Pointer(CardImages.pipGroup[slot][suitIndex]);
}
