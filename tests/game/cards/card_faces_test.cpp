/*
 * Checks painted cards pixel by pixel against a model assembled from the card images. A planar
 * image is decoded to one colour per pixel, a canvas in memory takes the images in drawing order
 * at offsets tabulated here, and the screen, read back with GetPixel, must match it. Such a
 * comparison proves placement and order but says nothing of the artwork, so separate tests check
 * sizes, colours, symmetry and the outline. The tests share one screen, which the fixture starts
 * for the suite and clears to green before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/cards/card_images.h"
#include "game/cards/card_painters.h"
#include "game/platform/graphics.h"
#include "game/toolkit/hex_picture.h"
#include "game/toolkit/table_layout.h"
#include "host/host.h"
#include "tests/game/cards/card_screen.h"
#include "tests/game/engine/headless_world.h"

namespace {

constexpr uint8_t kGround = 2;  // a green that no card image uses
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// An image unpacked row by row from the top left, one colour number from 0 to 15 per entry. At
// checks no bounds: x equal to width reads the first pixel of the next row, so callers must stay
// inside the size.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> colours;
  uint8_t At(int x, int y) const { return colours[static_cast<size_t>(y) * width + x]; }
};

// Unpacks the planar format: a 4-byte header, then for each row four bit planes one after another,
// each padded to whole bytes. A card 57 pixels wide needs (57 + 7) / 8 = 8 bytes per plane and 32
// per row, so row 2 starts at byte 4 + 2 * 32 = 68.
Pixels Decode(const uint8_t* image) {
  Pixels pixels;
  pixels.width = ImageWidth(image);
  pixels.height = ImageHeight(image);
  const int planeBytes = (pixels.width + 7) / 8;
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* row = image + 4 + y * 4 * planeBytes;
    for (int x = 0; x < pixels.width; ++x) {
      uint8_t colour = 0;
      for (int plane = 0; plane < 4; ++plane) {
        // The first plane holds the highest colour bit and the leftmost pixel is the top bit of
        // its byte. Pixel x = 9 is therefore bit 0x40 of byte 1 in each plane, and a pixel set in
        // planes 0 and 3 gives 8 | 1 = 9.
        if (row[plane * planeBytes + x / 8] & (0x80 >> (x % 8))) colour |= 8 >> plane;
      }
      pixels.colours.push_back(colour);
    }
  }
  return pixels;
}

// A model of the screen that images are put on in copy mode, to compare the real one with.
struct Canvas {
  // A new canvas starts as all ground, the same state ClearScreen leaves on the screen, so that
  // pixels no image touches compare equal.
  std::vector<uint8_t> colours = std::vector<uint8_t>(kScreenWidth * kScreenHeight, kGround);
  // Overwrites whatever lies beneath, so the order of calls decides which image shows where two
  // overlap. Nothing is clipped: the image must lie wholly on the 640 by 480 canvas. A null image
  // records a failure and leaves the canvas as it was, since ASSERT_NE returns from this function
  // and not from the test.
  void Put(int x, int y, const uint8_t* image) {
    ASSERT_NE(image, nullptr);
    const Pixels pixels = Decode(image);
    for (int row = 0; row < pixels.height; ++row) {
      for (int column = 0; column < pixels.width; ++column) {
        colours[(y + row) * kScreenWidth + x + column] = pixels.At(column, row);
      }
    }
  }
};

// Must fill with the colour a new Canvas starts from. It also leaves the solid green fill style
// set, but touches neither the text style nor the drawing colour.
void ClearScreen() {
  SetFillStyle(SolidFill, kGround);
  Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

// Mismatching pixels between screen and model inside the rectangle, with the first one named.
int Differences(const Canvas& model, int x1, int y1, int x2, int y2, std::string& first) {
  // Both corners belong to the rectangle, which must lie on the screen because the model is
  // indexed without a check.
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int expected = model.colours[y * kScreenWidth + x];
      const int actual = GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
      // The count goes up on a mismatch alone, as && skips the increment when the colours agree;
      // the text is then written for the first mismatch and left alone afterwards.
      if (expected != actual && count++ == 0) {
        first = "(";
        first += std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(actual) +
                 ", expected " + std::to_string(expected);
      }
    }
  }
  return count;
}

// columns, rows: how much of the image, from its top-left corner, is left uncovered (0: all).
::testing::AssertionResult ShowsImageAt(const uint8_t* image, int x, int y, int columns = 0,
                                        int rows = 0) {
  if (image == nullptr) return ::testing::AssertionFailure() << "no image";
  const Pixels pixels = Decode(image);
  // A limit given here must not exceed the image's own size, since it replaces that size as the
  // loop's end.
  for (int row = 0; row < (rows > 0 ? rows : pixels.height); ++row) {
    for (int column = 0; column < (columns > 0 ? columns : pixels.width); ++column) {
      const int actual = GetPixel(static_cast<int16_t>(x + column), static_cast<int16_t>(y + row));
      if (actual != pixels.At(column, row)) {
        return ::testing::AssertionFailure()
               << "pixel (" << column << ", " << row << ") of the image at (" << x << ", " << y
               << ") is " << actual << " on screen, " << int{pixels.At(column, row)} << " in it";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// ClearScreen runs before each test, so a test may rely on a green screen at its start but must
// clear again between cards it draws itself.
class CardFacesTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once per suite, and the landmark suite inherits it, so Start has to bear
  // a second call in the same process.
  static void SetUpTestSuite() { card_screen::Start(); }
  void SetUp() override { ClearScreen(); }
};

// Number cards carry their value and court cards and the ace their letter's character code, so a
// jack is 74 and not 11.
constexpr std::array<uint8_t, 13> kRanks{2, 3, 4, 5, 6, 7, 8, 9, 10, 'J', 'Q', 'K', 'A'};

// The placements every face is made of, in the order they are drawn.
struct Offsets {
  // Top-left corners of the upright index (ux, uy) and of the inverted one (ix, iy), counted from
  // the card's own top-left corner.
  int ux, uy, ix, iy;
};
// What a piece of the centre shows; MotifImage turns each into an image. Seven, Nine, TenUpper and
// TenLower are groups of pips held in a single image, 33 pixels wide, as wide as two 17-pixel pips
// placed at 11 and 27 with one column shared.
enum class Motif {
  Big,
  Medium,
  Turned,
  Seven,
  Nine,
  TenUpper,
  TenLower,
  Portrait,
  SmallUp,
  SmallDown
};
// One image and its offset from the card's top-left corner.
struct Piece {
  Motif motif;
  int dx, dy;
};
// The two red suits share one set of index offsets and the two black suits the other, while the
// centre serves all four suits. The one exception, the king of diamonds, is handled in ModelFace.
struct FaceLayout {
  uint8_t rank;
  Offsets red;
  Offsets black;
  std::vector<Piece> centre;
};

// The order of the faces is free, as they are looked up by rank, but the order inside a centre is
// not, because the images overlap. On a nine, the upper left pip covers rows 8 to 24 and the
// middle group rows 24 to 54, so on row 24 the group hides the left pip, and the upper right pip,
// drawn later, hides the group. On a court card the small pips lie within the portrait and would
// vanish if it came after them.
const std::vector<FaceLayout>& FaceLayouts() {
  using M = Motif;
  static const std::vector<FaceLayout> layouts{
      {'A', {2, 2, 45, 69}, {2, 2, 45, 69}, {{M::Big, 16, 27}}},
      {2, {2, 2, 45, 69}, {1, 2, 46, 69}, {{M::Medium, 19, 8}, {M::Turned, 19, 55}}},
      {3,
       {2, 2, 46, 69},
       {1, 2, 45, 69},
       {{M::Medium, 19, 8}, {M::Medium, 19, 32}, {M::Turned, 19, 55}}},
      {4,
       {1, 2, 47, 69},
       {1, 2, 45, 69},
       {{M::Medium, 11, 8}, {M::Turned, 11, 55}, {M::Medium, 27, 8}, {M::Turned, 27, 55}}},
      {5,
       {1, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Medium, 11, 8},
        {M::Turned, 11, 55},
        {M::Medium, 19, 32},
        {M::Medium, 27, 8},
        {M::Turned, 27, 55}}},
      {6,
       {1, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Medium, 11, 8},
        {M::Medium, 11, 32},
        {M::Turned, 11, 55},
        {M::Medium, 27, 8},
        {M::Medium, 27, 32},
        {M::Turned, 27, 55}}},
      {7,
       {2, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Seven, 11, 10}, {M::Turned, 11, 55}, {M::Turned, 27, 55}}},
      {8,
       {2, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Medium, 11, 8},
        {M::Medium, 11, 24},
        {M::Turned, 11, 40},
        {M::Turned, 11, 55},
        {M::Medium, 27, 8},
        {M::Medium, 27, 24},
        {M::Turned, 27, 40},
        {M::Turned, 27, 55}}},
      {9,
       {2, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Medium, 11, 8},
        {M::Turned, 11, 55},
        {M::Nine, 11, 24},
        {M::Medium, 27, 8},
        {M::Turned, 27, 55}}},
      {10, {1, 2, 45, 69}, {1, 2, 45, 69}, {{M::TenUpper, 11, 8}, {M::TenLower, 11, 38}}},
      {'J',
       {1, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Portrait, 10, 8}, {M::SmallUp, 11, 9}, {M::SmallDown, 33, 57}}},
      {'Q',
       {2, 2, 45, 69},
       {1, 1, 45, 69},
       {{M::Portrait, 10, 8}, {M::SmallUp, 11, 9}, {M::SmallDown, 33, 57}}},
      {'K',
       {2, 2, 45, 69},
       {1, 2, 45, 69},
       {{M::Portrait, 10, 8}, {M::SmallUp, 11, 9}, {M::SmallDown, 33, 57}}},
  };
  return layouts;
}

// The rank matters to the portrait alone. A null answer, for a motif outside the list or from an
// image function, is caught by Canvas::Put as a test failure.
const uint8_t* MotifImage(Motif motif, uint8_t rank, int16_t suitIndex) {
  switch (motif) {
    case Motif::Big:
      return BigPipImage(suitIndex);
    case Motif::Medium:
      return MediumPipImage(suitIndex, false);
    case Motif::Turned:
      return MediumPipImage(suitIndex, true);
    case Motif::Seven:
      return PipGroupImage(PipGroup::SevenUpper, suitIndex);
    case Motif::Nine:
      return PipGroupImage(PipGroup::NineMiddle, suitIndex);
    case Motif::TenUpper:
      return PipGroupImage(PipGroup::TenUpper, suitIndex);
    case Motif::TenLower:
      return PipGroupImage(PipGroup::TenLower, suitIndex);
    case Motif::Portrait:
      return CourtPortraitImage(rank, suitIndex);
    case Motif::SmallUp:
      return SmallPipImage(suitIndex, false);
    case Motif::SmallDown:
      return SmallPipImage(suitIndex, true);
  }
  return nullptr;
}

// Builds the expected card in layers: blank, both indexes, both small pips, then the centre. The
// centre has to come last, because a portrait starting at column 10 covers the right edge of the
// upright index. Suit indexes run from 0, one less than the suit in a Card: diamonds 0, hearts 1,
// clubs 2, spades 3.
void ModelFace(Canvas& model, uint8_t rank, int16_t suitIndex, int x, int y) {
  const FaceLayout* layout = nullptr;
  for (const FaceLayout& candidate : FaceLayouts()) {
    if (candidate.rank == rank) layout = &candidate;
  }
  // Ends this function alone; the caller goes on with an empty canvas and reports the differences
  // as well.
  ASSERT_NE(layout, nullptr);
  const bool red = suitIndex < 2;
  const IndexColour colour = red ? IndexColour::Red : IndexColour::Black;
  const Offsets& at = red ? layout->red : layout->black;
  model.Put(x, y, CardBlankImage());
  model.Put(x + at.ux, y + at.uy, IndexImage(rank, colour, false));
  model.Put(x + at.ix, y + at.iy, IndexImage(rank, colour, true));
  // The small pips sit at the same place on all faces, directly against the indexes: a 9-row index
  // at row 2 ends at row 10, and the lower pip, 11 rows from 58, ends at 68, just above the
  // inverted index at 69.
  model.Put(x + 1, y + 11, SmallPipImage(suitIndex, false));
  model.Put(x + 44, y + 58, SmallPipImage(suitIndex, true));
  // Each piece is taken by value, so that the king of diamonds' shift below changes a copy and not
  // the shared table.
  for (Piece piece : layout->centre) {
    // The king of diamonds keeps its small pips a pixel further in.
    if (rank == 'K' && suitIndex == 0 && piece.motif == Motif::SmallUp) piece.dx = 12;
    if (rank == 'K' && suitIndex == 0 && piece.motif == Motif::SmallDown) piece.dx = 32;
    model.Put(x + piece.dx, y + piece.dy, MotifImage(piece.motif, rank, suitIndex));
  }
}

// Covers all 52 cards. A card at (300, 200) fills columns 300 to 356 and rows 200 to 279, so the
// compared rectangle runs from (299, 199) to (357, 280).
TEST_F(CardFacesTest, EveryCardIsItsImagesAtTheirOffsetsAndNothingElse) {
  constexpr int x = 300;
  constexpr int y = 200;
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    for (uint8_t rank : kRanks) {
      SCOPED_TRACE("suit " + std::to_string(suit) + ", rank " + std::to_string(rank));
      ClearScreen();
      PaintCard(Card{suit, rank}, x, y);
      Canvas model;
      ModelFace(model, rank, static_cast<int16_t>(suit - 1), x, y);
      std::string first;
      // One pixel of ground around the card shows that nothing spills out of it.
      EXPECT_EQ(Differences(model, x - 1, y - 1, x + 57, y + 80, first), 0) << first;
    }
  }
}

// One spot where a known image must be visible on a painted card. The image position is in screen
// coordinates and not relative to the card, written out independently of FaceLayouts so that an
// error in that table cannot hide itself.
struct Landmark {
  const char* what;
  Card card;
  int16_t x, y;
  // A function and not a pointer to the image, so the image is fetched while the test runs, after
  // the suite's start, and not while the static table is built.
  const uint8_t* (*image)();
  int imageX, imageY;
  // For a black queen painted at x = 100 the index starts at 101 and the portrait at 110, which
  // leaves 9 columns; a red queen's index starts at 102 and leaves 8.
  int columns = 0;  // of the image left uncovered by what is drawn after it; 0: all
  int rows = 0;
};

const uint8_t* BlackA() {
  return IndexImage('A', IndexColour::Black, false);
}
const uint8_t* BlackAInverted() {
  return IndexImage('A', IndexColour::Black, true);
}
const uint8_t* BlackQ() {
  return IndexImage('Q', IndexColour::Black, false);
}
const uint8_t* RedQ() {
  return IndexImage('Q', IndexColour::Red, false);
}
// On a card at (100, 50) this belongs at (147, 119), so its ten columns reach 156, the card's last
// column and part of its outline.
const uint8_t* Red4Inverted() {
  return IndexImage(4, IndexColour::Red, true);
}

// The queens' upright index runs under the portrait from its ninth or tenth column on; of the
// blank only the top rows stay bare.
// clang-format off
const Landmark kLandmarks[] = {
    {"blank", {4, 'A'}, 340, 260, CardBlankImage, 340, 260, 0, 2},
    {"black A", {4, 'A'}, 340, 260, BlackA, 342, 262},
    {"inverted black A", {4, 'A'}, 340, 260, BlackAInverted, 385, 329},
    {"small spade", {4, 'A'}, 340, 260, [] { return SmallPipImage(3, false); }, 341, 271},
    {"inverted small spade", {4, 'A'}, 340, 260, [] { return SmallPipImage(3, true); }, 384, 318},
    {"big spade", {4, 'A'}, 340, 260, [] { return BigPipImage(3); }, 356, 287},
    {"Q of clubs", {3, 'Q'}, 100, 50, BlackQ, 101, 51, 9},
    {"Q of spades", {4, 'Q'}, 100, 50, BlackQ, 101, 51, 9},
    {"Q of hearts", {2, 'Q'}, 100, 50, RedQ, 102, 52, 8},
    {"K of diamonds, upper pip", {1, 'K'}, 100, 50, [] { return SmallPipImage(0, false); }, 112, 59},
    {"K of diamonds, lower pip", {1, 'K'}, 100, 50, [] { return SmallPipImage(0, true); }, 132, 107},
    {"K of hearts, upper pip", {2, 'K'}, 100, 50, [] { return SmallPipImage(1, false); }, 111, 59},
    {"K of hearts, lower pip", {2, 'K'}, 100, 50, [] { return SmallPipImage(1, true); }, 133, 107},
    {"red 4, inverted index", {1, 4}, 100, 50, Red4Inverted, 147, 119},
    {"joker", JokerCard, 20, 65, JokerCardImage, 20, 65},
};
// clang-format on

void PrintTo(const Landmark& landmark, std::ostream* out) {
  *out << landmark.what;
}

// Takes WithParamInterface because CardFacesTest already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class CardLandmarkTest : public CardFacesTest, public ::testing::WithParamInterface<Landmark> {};

TEST_P(CardLandmarkTest, ShowsTheImageWhereNothingCoversIt) {
  const Landmark& landmark = GetParam();
  PaintCard(landmark.card, landmark.x, landmark.y);
  EXPECT_TRUE(ShowsImageAt(landmark.image(), landmark.imageX, landmark.imageY, landmark.columns,
                           landmark.rows))
      << landmark.what;
}

// Test names may hold just letters, digits and underscores, which the descriptions with their
// spaces and commas do not satisfy, so the index names the test and the description goes into the
// failure message.
INSTANTIATE_TEST_SUITE_P(Faces, CardLandmarkTest, ::testing::ValuesIn(kLandmarks),
                         [](const auto& info) { return "Landmark" + std::to_string(info.index); });

// The cards are painted 25 pixels apart, so each but the last keeps its first 25 columns bare.
// Comparing those strips with a model of the card alone shows both that the later card covers what
// it should and that it leaves its left neighbour untouched.
TEST_F(CardFacesTest, OverlappingCardsShowTheLaterWholeAndTheEarlierWhereUncovered) {
  const std::array<Card, 5> fan{{{4, 10}, {4, 'J'}, {4, 'Q'}, {4, 'K'}, {4, 'A'}}};
  for (size_t i = 0; i < fan.size(); ++i) {
    PaintCard(fan[i], static_cast<int16_t>(230 + 25 * i), 180);
  }
  for (size_t i = 0; i < fan.size(); ++i) {
    SCOPED_TRACE("card " + std::to_string(i + 1));
    Canvas alone;
    ModelFace(alone, fan[i].rank, 3, static_cast<int>(230 + 25 * i), 180);
    const int left = static_cast<int>(230 + 25 * i);
    // The first card, at 230, is compared over columns 230 to 254, as the next begins at 255; the
    // last, at 330, over its full width up to 386.
    const int right = i + 1 < fan.size() ? left + 24 : left + 56;
    std::string first;
    EXPECT_EQ(Differences(alone, left, 180, right, 259, first), 0) << first;
  }
}

// In these cases the Add number is 13 * (suit - 1), so suit 4 gives 39, and CH is the rank code as
// a number, so 'Z' gives 90.
TEST_F(CardFacesTest, UnknownRankCodeWritesTheDiagnosticAndWaitsInsteadOfDrawing) {
  struct Case {
    Card card;
    const char* line;
  };
  const Case cases[] = {
      {{1, 0}, "20 20 14 default Add was: 0 CH was: 0"},
      {{4, 0}, "20 20 14 default Add was: 39 CH was: 0"},
      {{2, 'Z'}, "20 20 14 default Add was: 13 CH was: 90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearScreen();
    // ClearScreen resets neither of these, so they are set for each case. At scale 1 the default
    // font's cells are 8 pixels high, which keeps the line above row 30, where the check for bare
    // ground begins.
    SetColor(14);
    SetTextStyle(DefaultFont, HorizDir, 1);
    // Taken right before painting, as it serves twice: to measure the wait and to pick out this
    // case's text. The previous case's text is 6000 ms older and so is not counted again.
    const uint64_t before = host::NowMs();
    PaintCard(c.card, 300, 200);
    // An exact comparison, which holds only while the host's clock advances by the program's own
    // waits and not by the time the drawing takes.
    EXPECT_EQ(host::NowMs() - before, 6000u);
    const std::vector<std::string> texts = test_world::TextsSince(before);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], c.line);
    // Nothing of a card: every pixel outside the text's own row of cells is still ground.
    Canvas ground;
    std::string first;
    EXPECT_EQ(Differences(ground, 0, 30, kScreenWidth - 1, kScreenHeight - 1, first), 0) << first;
  }
}

// The table layout has to be stored before any back is shown. Slots are counted from 1 and stand
// 70 pixels apart, so slot 3 is at 120 + 2 * 70 = 260.
TEST_F(CardFacesTest, CardBacksFillTheFiveSlotsInOrder) {
  StoreTableLayout();
  ShowCardBacks();
  const std::array<int16_t, 5> slotX{120, 190, 260, 330, 400};
  for (int16_t x : slotX) EXPECT_TRUE(ShowsImageAt(CardBackImage(), x, 150)) << "slot at " << x;
  ClearScreen();
  ShowCardBack(3);
  EXPECT_TRUE(ShowsImageAt(CardBackImage(), 260, 150));
  // The corner pixels of the first and last slots stand for the slots that must stay empty; this
  // works because no card image uses the ground colour.
  EXPECT_EQ(GetPixel(120, 150), kGround);
  EXPECT_EQ(GetPixel(400, 150), kGround);
}

// The null check has to be an ASSERT, because the size functions read the image's header.
void ExpectSize(const char* what, const uint8_t* image, int width, int height) {
  ASSERT_NE(image, nullptr) << what;
  EXPECT_EQ(ImageWidth(image), width) << what;
  EXPECT_EQ(ImageHeight(image), height) << what;
}

// Colours a picture may use: its ink on the white ground, with no edge colours in between.
const std::set<uint8_t> kRedArt{4, 15};
const std::set<uint8_t> kBlackArt{0, 15};

// Stops at the first colour outside the set, so that a wrong picture gives one failure and not one
// per pixel.
void ExpectColoursFrom(const char* what, const uint8_t* image, const std::set<uint8_t>& allowed) {
  const Pixels pixels = Decode(image);
  for (uint8_t colour : pixels.colours) {
    if (!allowed.contains(colour)) {
      ADD_FAILURE() << what << " uses colour " << int{colour};
      return;
    }
  }
}

// Compares each pixel with the one diagonally opposite: in an 11 by 11 pip, (0, 0) against (10,
// 10). Images of different sizes never match. Passing the same image twice asks whether it looks
// the same upside down.
bool IsHalfTurnOf(const uint8_t* turned, const uint8_t* upright) {
  const Pixels a = Decode(turned);
  const Pixels b = Decode(upright);
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) != b.At(a.width - 1 - x, a.height - 1 - y)) return false;
    }
  }
  return true;
}

// Checks the images themselves, which the model comparisons take as given. Some layout offsets
// depend on these sizes, so a change of size here usually means new offsets in FaceLayouts.
TEST_F(CardFacesTest, EveryImageHasItsSizeAndItsSuitsColours) {
  EXPECT_TRUE(CardImagesReady());
  ExpectSize("blank", CardBlankImage(), 57, 80);
  ExpectSize("back", CardBackImage(), 57, 80);
  ExpectSize("joker", JokerCardImage(), 57, 80);
  for (int16_t s = 0; s < 4; ++s) {
    const std::set<uint8_t>& art = s < 2 ? kRedArt : kBlackArt;
    const std::string suit = "suit " + std::to_string(s);
    ExpectSize(suit.c_str(), BigPipImage(s), 22, 25);
    ExpectSize(suit.c_str(), MediumPipImage(s), 17, 17);
    ExpectSize(suit.c_str(), SmallPipImage(s, false), 11, 11);
    ExpectSize(suit.c_str(), SmallPipImage(s, true), 11, 11);
    ExpectSize(suit.c_str(), PipGroupImage(PipGroup::SevenUpper, s), 33, 38);
    for (PipGroup group : {PipGroup::NineMiddle, PipGroup::TenUpper, PipGroup::TenLower}) {
      ExpectSize(suit.c_str(), PipGroupImage(group, s), 33, 31);
    }
    for (const uint8_t* image :
         {BigPipImage(s), MediumPipImage(s, false), MediumPipImage(s, true),
          SmallPipImage(s, false), PipGroupImage(PipGroup::SevenUpper, s),
          PipGroupImage(PipGroup::NineMiddle, s), PipGroupImage(PipGroup::TenUpper, s),
          PipGroupImage(PipGroup::TenLower, s)}) {
      ExpectColoursFrom(suit.c_str(), image, art);
    }
    EXPECT_TRUE(IsHalfTurnOf(SmallPipImage(s, true), SmallPipImage(s, false))) << suit;
  }
  for (uint8_t rank : kRanks) {
    // Prints the rank as a number, so a failure for the jack reads "index 74".
    const std::string what = "index " + std::to_string(rank);
    for (IndexColour colour : {IndexColour::Red, IndexColour::Black}) {
      ExpectSize(what.c_str(), IndexImage(rank, colour, false), 10, 9);
      ExpectSize(what.c_str(), IndexImage(rank, colour, true), 10, 9);
      ExpectColoursFrom(what.c_str(), IndexImage(rank, colour, false),
                        colour == IndexColour::Red ? kRedArt : kBlackArt);
      // These two lie a pixel onto the card's outline and carry it there (see the outline test).
      if ((rank == 4 && colour == IndexColour::Red) ||
          (rank == 'Q' && colour == IndexColour::Black)) {
        // Skips the half-turn check alone; the sizes and colours of these two have been checked
        // above.
        continue;
      }
      EXPECT_TRUE(IsHalfTurnOf(IndexImage(rank, colour, true), IndexImage(rank, colour, false)))
          << what;
    }
  }
  for (uint8_t rank : {'J', 'Q', 'K'}) {
    for (int16_t s = 0; s < 4; ++s) {
      const uint8_t* portrait = CourtPortraitImage(rank, s);
      ExpectSize("portrait", portrait, 35, 61);
      ExpectColoursFrom("portrait", portrait, {0, 4, 7, 8, 9, 14, 15});
      // Double-ended: the figure inside the border reads the same either way up.
      EXPECT_TRUE(IsHalfTurnOf(portrait, portrait)) << rank;
      EXPECT_EQ(Decode(portrait).At(0, 0), 9) << "light-blue border";
    }
  }
  // Ranks without an image and suit indexes past 3 must give null and not a neighbouring image,
  // since Canvas::Put and ShowsImageAt detect a missing image by that.
  EXPECT_EQ(IndexImage('X', IndexColour::Red, false), nullptr);
  EXPECT_EQ(BigPipImage(4), nullptr);
  EXPECT_EQ(CourtPortraitImage('K', 4), nullptr);
}

// Nothing a painter puts on the blank cuts into its outline, which the red 4's index, standing a
// column further out than the others, once did.
TEST_F(CardFacesTest, EveryFaceKeepsTheCardOutlineWhole) {
  // The outline is taken to be whatever the blank draws in black, so no coordinates are needed
  // here. Cards are painted at (0, 0), which makes positions in the blank and on the screen the
  // same.
  const Pixels blank = Decode(CardBlankImage());
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    for (uint8_t rank : kRanks) {
      ClearScreen();
      PaintCard(Card{suit, rank}, 0, 0);
      for (int y = 0; y < blank.height; ++y) {
        for (int x = 0; x < blank.width; ++x) {
          if (blank.At(x, y) != 0) continue;
          // ASSERT ends the test at the first broken pixel, as one misplaced index could otherwise
          // report a whole column of them.
          ASSERT_EQ(GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)), 0)
              << "suit " << int{suit} << ", rank " << int{rank} << ": outline at (" << x << ", "
              << y << ")";
        }
      }
    }
  }
}

// Compares the decoded pixels of each portrait with those of all earlier ones, 66 pairs for the 12
// court cards, so two suits sharing a picture are found even when the image pointers differ.
TEST_F(CardFacesTest, EveryCourtCardHasAPortraitOfItsOwn) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seen;
  for (uint8_t rank : {'J', 'Q', 'K'}) {
    for (int16_t s = 0; s < 4; ++s) {
      const std::string what =
          std::string(1, static_cast<char>(rank)) + " of suit " + std::to_string(s);
      const std::vector<uint8_t> pixels = Decode(CourtPortraitImage(rank, s)).colours;
      for (const auto& [other, otherPixels] : seen) {
        EXPECT_NE(pixels, otherPixels) << what << " looks like " << other;
      }
      seen.emplace_back(what, pixels);
    }
  }
}

}  // namespace
