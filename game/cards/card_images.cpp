#include "game/cards/card_images.h"

#include <array>
#include <string_view>
#include <vector>

#include "card_picture_sources.h"
#include "game/toolkit/hex_picture.h"

#include "game/toolkit/platform/forbidden.h"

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
  std::array<Image, 4> smallPip;
  std::array<Image, 4> smallPipInverted;
  std::array<Image, 4> tallFivePip;
  std::array<Image, 4> shortFivePip;
  // [rank slot][IndexColour][inverted]
  std::array<std::array<std::array<Image, 2>, 2>, 13> index;
  // [jack, queen, king][IndexColour]
  std::array<std::array<Image, 2>, 3> court;
  bool ready = false;
};

CardImagesType CardImages;

constexpr uint8_t kWhite = 15;
constexpr uint8_t kLightBlue = 9;
constexpr uint8_t kRed = 4;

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

// The indices are drawn in black with dark and light gray edges; red art uses red with light
// red and light magenta edges in the same places.
PixelGrid RedFromBlack(const PixelGrid& grid) {
  std::array<uint8_t, 16> mapping = IdentityMapping();
  mapping[0] = kRed;
  mapping[8] = 12;
  mapping[7] = 13;
  return Recoloured(grid, mapping);
}

// Five pips in an X on white: the four corners and the centre.
PixelGrid FivePipGroup(const PixelGrid& pip, int16_t width, int16_t height) {
  PixelGrid group{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, kWhite)};
  const int right = width - pip.width;
  const int bottom = height - pip.height;
  const std::array<std::array<int, 2>, 5> places{
      {{0, 0}, {right, 0}, {right / 2, bottom / 2}, {0, bottom}, {right, bottom}}};
  for (const auto& place : places) {
    for (int y = 0; y < pip.height; ++y) {
      for (int x = 0; x < pip.width; ++x) {
        const uint8_t colour = pip.pixels[static_cast<size_t>(y) * pip.width + x];
        // The pips' white grounds overlap in the short group; ink wins over ground.
        if (colour != kWhite) At(group, place[0] + x, place[1] + y) = colour;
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

// The black suits' courts wear the red suits' colours exchanged: light blue where those have red.
PixelGrid BlackSuitCourt(const PixelGrid& redCourt) {
  PixelGrid court = redCourt;
  for (int y = 1; y < court.height - 1; ++y) {
    for (int x = 1; x < court.width - 1; ++x) {
      uint8_t& pixel = At(court, x, y);
      if (pixel == kRed) {
        pixel = kLightBlue;
      } else if (pixel == kLightBlue && y != court.height / 2) {
        pixel = kRed;
      }
    }
  }
  return court;
}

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
    std::string_view big, medium, small, group;
  };
  const std::array<SuitSources, 4> suits{{
      {kBigDiamond, kMediumDiamond, kSmallDiamond, kGroupDiamond},
      {kBigHeart, kMediumHeart, kSmallHeart, kGroupHeart},
      {kBigClub, kMediumClub, kSmallClub, kGroupClub},
      {kBigSpade, kMediumSpade, kSmallSpade, kGroupSpade},
  }};
  for (size_t s = 0; s < suits.size(); ++s) {
    CardImages.bigPip[s] = ImageFromHex("big pip", suits[s].big);
    CardImages.mediumPip[s] = ImageFromHex("medium pip", suits[s].medium);
    CardImages.smallPip[s] = ImageFromHex("small pip", suits[s].small);
    CardImages.smallPipInverted[s] =
        ImageFromGrid(TurnedHalf(GridFromImage(CardImages.smallPip[s])));
    const PixelGrid groupPip = GridFromHex("group pip", suits[s].group);
    CardImages.tallFivePip[s] = ImageFromGrid(FivePipGroup(groupPip, 33, 38));
    CardImages.shortFivePip[s] = ImageFromGrid(FivePipGroup(groupPip, 33, 31));
  }

  const std::array<std::string_view, 13> indices{
      kIndexTwo,  kIndexThree, kIndexFour, kIndexFive,  kIndexSix,  kIndexSeven, kIndexEight,
      kIndexNine, kIndexTen,   kIndexJack, kIndexQueen, kIndexKing, kIndexAce};
  for (size_t r = 0; r < indices.size(); ++r) {
    const PixelGrid black = GridFromHex("index", indices[r]);
    const PixelGrid red = RedFromBlack(black);
    auto& slot = CardImages.index[r];
    slot[static_cast<int>(IndexColour::Red)][0] = ImageFromGrid(red);
    slot[static_cast<int>(IndexColour::Red)][1] = ImageFromGrid(TurnedHalf(red));
    slot[static_cast<int>(IndexColour::Black)][0] = ImageFromGrid(black);
    slot[static_cast<int>(IndexColour::Black)][1] = ImageFromGrid(TurnedHalf(black));
  }

  const std::array<std::string_view, 3> courts{kCourtJack, kCourtQueen, kCourtKing};
  for (size_t c = 0; c < courts.size(); ++c) {
    const PixelGrid red = CourtPortrait(GridFromHex("court portrait", courts[c]));
    CardImages.court[c][static_cast<int>(IndexColour::Red)] = ImageFromGrid(red);
    CardImages.court[c][static_cast<int>(IndexColour::Black)] = ImageFromGrid(BlackSuitCourt(red));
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

const uint8_t* MediumPipImage(int16_t suitIndex) {
  return ValidSuit(suitIndex) ? Pointer(CardImages.mediumPip[suitIndex]) : nullptr;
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

const uint8_t* CourtPortraitImage(uint8_t rank, IndexColour colour) {
  const int slot = CourtSlot(rank);
  if (slot < 0) return nullptr;
  return Pointer(CardImages.court[slot][static_cast<int>(colour)]);
}

const uint8_t* TallFivePipImage(int16_t suitIndex) {
  return ValidSuit(suitIndex) ? Pointer(CardImages.tallFivePip[suitIndex]) : nullptr;
}

const uint8_t* ShortFivePipImage(int16_t suitIndex) {
  return ValidSuit(suitIndex) ? Pointer(CardImages.shortFivePip[suitIndex]) : nullptr;
}
