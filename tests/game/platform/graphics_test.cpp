/*
 * Checks the graphics calls by reading back the indexed pixels they leave on a 640 x 480 screen.
 * The fixture opens the graphics screen anew for each test, so colours, styles and pixels of one
 * test don't reach the next. Some tests compare exact pixels, image bytes or text measures. The
 * clipping tests draw a shape in mid-screen first, then near and past the edges, and compare the
 * two screens pixel by pixel.
 */
#include "game/platform/graphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/platform/private/fonts.h"
#include "host/host.h"

namespace {

// The size of the VGAHi screen. Pixels are stored row by row, one byte each, so kWidth is also the
// step from one row to the next.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int16_t driver = VGA;
    int16_t mode = VGAHi;
    InitGraph(driver, mode, "");
  }
  // There is no range check: x and y must lie on the screen.
  static uint8_t At(int x, int y) { return ScreenPixels()[y * kWidth + x]; }
  // A copy, so that it keeps the picture while the test goes on drawing.
  static std::vector<uint8_t> Screen() {
    return std::vector<uint8_t>(ScreenPixels(), ScreenPixels() + kWidth * kHeight);
  }
  // Leaves the fill style set to this colour, so a test that draws bars afterwards must set its
  // own. The drawing colour for lines and text is not touched.
  static void Fill(uint8_t colour) {
    SetFillStyle(SolidFill, colour);
    Bar(0, 0, kWidth - 1, kHeight - 1);
  }
  // The bounding box of every pixel of the given colour.
  static void InkBox(uint8_t colour, int& left, int& top, int& right, int& bottom) {
    // Starting from an inverted box means that a screen without the colour gives left 640 and
    // right -1; right < left is thus the sign of no ink.
    left = kWidth;
    top = kHeight;
    right = -1;
    bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (At(x, y) != colour) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
};

TEST_F(GraphicsTest, BuiltInTablesRegister) {
  EXPECT_EQ(BuiltInFonts().bitmapProblem, "");
  EXPECT_EQ(BuiltInFonts().strokeProblem, "");
  for (BuiltInFont font :
       {BuiltInFont::Gothic, BuiltInFont::SansSerif, BuiltInFont::Small, BuiltInFont::Triplex}) {
    EXPECT_EQ(RegisterBGIFont(font), grOk);
  }
  for (BuiltInDriver driver : {BuiltInDriver::ATT, BuiltInDriver::CGA, BuiltInDriver::EGAVGA,
                               BuiltInDriver::Herc, BuiltInDriver::PC3270}) {
    EXPECT_EQ(RegisterBGIDriver(driver), grOk);
  }
  EXPECT_NE(GraphErrorMsg(grInvalidFont), GraphErrorMsg(grInvalidDriver));
  EXPECT_NE(GraphErrorMsg(grInvalidFont), GraphErrorMsg(grOk));
}

TEST_F(GraphicsTest, InitGraphResetsScreenAndState) {
  // Every setting checked below is first moved away from its default, or the checks would pass
  // without any reset.
  SetColor(3);
  SetFillStyle(SolidFill, 4);
  Bar(10, 10, 20, 20);
  SetTextStyle(SmallFont, HorizDir, 4);
  MoveTo(100, 100);
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  EXPECT_EQ(At(15, 15), 0);
  EXPECT_EQ(GetColor(), 15);
  TextSettingsType text;
  GetTextSettings(text);
  EXPECT_EQ(text.font, DefaultFont);
  EXPECT_EQ(text.direction, HorizDir);
  EXPECT_EQ(text.charSize, 1);
  LineTo(3, 0);  // from the reset current point (0, 0)
  EXPECT_EQ(At(0, 0), 15);
  // No fill style is set after InitGraph, so a white pixel here shows that the fill colour 4 set
  // above is gone.
  Bar(5, 5, 5, 5);
  EXPECT_EQ(At(5, 5), 15);
}

// The screen the host shows is the indexed screen through the palette.
TEST_F(GraphicsTest, HostPictureFollowsEveryOperation) {
  SetFillStyle(SolidFill, 6);
  Bar(30, 40, 2, 1);  // corners in either order
  SetColor(9);
  Line(0, 479, 639, 0);
  OutTextXY(300, 300, "Zq");
  PutPixel(639, 479, 14);
  const uint32_t* picture = host::Framebuffer();
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // ASSERT stops at the first wrong pixel; EXPECT could report 307200 of them.
    ASSERT_EQ(picture[i], PaletteColour(ScreenPixels()[i])) << "pixel " << i;
  }
  EXPECT_EQ(PaletteColour(6), 0xAA5500u);
  EXPECT_EQ(At(2, 1), 6);
  // Both corners belong to the bar: (30, 40) is filled and column 31 is not.
  EXPECT_EQ(At(30, 40), 6);
  EXPECT_EQ(At(31, 40), 0);
}

// Column 0 white, column 9 blue, and on the last row a light red pixel at column 4.
TEST_F(GraphicsTest, GetImageWritesTheFourPlaneLayout) {
  const int x = 100;
  const int y = 50;
  for (int row = 0; row < 9; ++row) {
    PutPixel(x, y + row, 15);
    PutPixel(x + 9, y + row, 1);
  }
  PutPixel(x + 4, y + 8, 12);
  PutPixel(x + 10, y, 7);  // just outside
  // 10 pixels need 2 bytes in each plane, so 4 bytes of header, 9 rows x 4 planes x 2 bytes and 2
  // closing bytes make 78.
  ASSERT_EQ(ImageSize(x, y, x + 9, y + 8), 78);

  // The header holds width - 1 and height - 1 as 16-bit words, low byte first.
  std::vector<uint8_t> expected = {9, 0, 8, 0};
  for (int row = 0; row < 9; ++row) {
    // Planes run from colour bit 8 down to bit 1, the leftmost pixel in the highest bit. Light red
    // is 12 = 8 + 4, so column 4 adds 0x08 to the first two planes of the last row only. The blue
    // column 9 is 0x40 in the second byte of the last plane.
    const uint8_t left = row == 8 ? 0x88 : 0x80;
    const std::vector<uint8_t> planes = {left, 0x00, left, 0x00, 0x80, 0x00, 0x80, 0x40};
    expected.insert(expected.end(), planes.begin(), planes.end());
  }
  expected.insert(expected.end(), {0, 0});
  // Filled with a value that the expected image doesn't contain, so a byte GetImage fails to write
  // shows up, the closing zeros included.
  std::vector<uint8_t> image(78, 0xEE);
  GetImage(x, y, x + 9, y + 8, image.data());
  EXPECT_EQ(image, expected);

  SetFillStyle(SolidFill, 7);
  Bar(200, 200, 207, 200);
  std::vector<uint8_t> gray(ImageSize(200, 200, 207, 200));
  GetImage(200, 200, 207, 200, gray.data());
  // Colour 7 has every bit but the 8, so the first plane is empty and the other three are full.
  // Eight pixels fill exactly one byte a plane.
  EXPECT_EQ(gray, (std::vector<uint8_t>{7, 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}));
}

TEST_F(GraphicsTest, PutImageIgnoresBitsPastTheWidth) {
  Fill(2);
  const std::vector<uint8_t> before = Screen();
  // The image is 10 pixels wide but its rows have 16 bits a plane, all set. The 6 spare bits would
  // paint columns 210 to 215 white if they were drawn.
  std::vector<uint8_t> image = {9, 0, 8, 0};
  for (int row = 0; row < 9; ++row) {
    for (int plane = 0; plane < 4; ++plane) image.insert(image.end(), {0xFF, 0xFF});
  }
  PutImage(200, 100, image.data(), CopyPut);
  for (int y = 90; y < 120; ++y) {
    for (int x = 190; x < 230; ++x) {
      const bool inside = x >= 200 && x < 210 && y >= 100 && y < 109;
      ASSERT_EQ(At(x, y), inside ? 15 : before[y * kWidth + x]) << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, GetAndPutImageRoundTrip) {
  // Odd sizes and positions, so that rows start and end inside plane bytes.
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x)
      PutPixel(13 + x, 7 + y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
  }
  // Both corners count: 13 to 49 is 37 columns and 7 to 29 is 23 rows.
  std::vector<uint8_t> image(ImageSize(13, 7, 49, 29));
  GetImage(13, 7, 49, 29, image.data());
  PutImage(301, 211, image.data(), CopyPut);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) ASSERT_EQ(At(301 + x, 211 + y), At(13 + x, 7 + y));
  }
  // The copy covers columns 301 to 337; the columns on either side must stay black.
  EXPECT_EQ(At(300, 211), 0);
  EXPECT_EQ(At(338, 211), 0);
}

TEST_F(GraphicsTest, GetImageReadsZeroOutsideTheScreen) {
  Fill(5);
  // An 8 x 8 area of which the first 3 columns and first 2 rows lie off the screen.
  std::vector<uint8_t> image(ImageSize(-3, -2, 4, 5));
  GetImage(-3, -2, 4, 5, image.data());
  Fill(0);
  PutImage(100, 100, image.data(), CopyPut);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(At(100 + x, 100 + y), (x >= 3 && y >= 2) ? 5 : 0) << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, ImageSizeRefusesImagesOf64KOrMore) {
  // The full screen would need 4 + 480 x 4 x 80 + 2 = 153606 bytes, more than a 16-bit size can
  // hold.
  EXPECT_EQ(ImageSize(0, 0, 639, 479), 0);
  EXPECT_EQ(GraphResult(), grError);
  // 531 pixels round up to 67 bytes a plane. The sum, 47174, is below 64K but above 32767, so the
  // size must not be treated as a signed 16-bit number.
  EXPECT_EQ(ImageSize(0, 0, 530, 175), 4 + 176 * 4 * 67 + 2);  // the largest popup
}

// Anything drawn across an edge must be exactly the visible part of the same drawing made in
// the middle of the screen, and nothing else.
struct ClipCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Draws around the given point. It has to set the colours and styles it uses, since Fill changes
  // the fill style between calls, and it must fit wholly on the screen when drawn at the middle.
  std::function<void(int x, int y)> draw;
};

class ClippingTest : public GraphicsTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClippingTest, DrawsOnlyTheVisiblePart) {
  constexpr int kRefX = 320;
  constexpr int kRefY = 240;
  GetParam().draw(kRefX, kRefY);
  const std::vector<uint8_t> reference = Screen();
  // One point just inside the top left corner, then one near or beyond each of the four corners,
  // so every edge cuts some drawing.
  const int origins[][2] = {{3, 4}, {-20, -25}, {630, 470}, {-30, 460}, {625, -15}};
  for (const auto& origin : origins) {
    Fill(0);
    GetParam().draw(origin[0], origin[1]);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Moves the pixel back to its place in the reference: for origin (3, 4), screen pixel (0,
        // 0) is compared with (317, 236).
        const int rx = x - origin[0] + kRefX;
        const int ry = y - origin[1] + kRefY;
        // A pixel with no counterpart in the reference must be black, which holds because the
        // reference drawing reaches no edge.
        const bool mapped = rx >= 0 && rx < kWidth && ry >= 0 && ry < kHeight;
        ASSERT_EQ(At(x, y), mapped ? reference[ry * kWidth + rx] : 0)
            << "at " << x << "," << y << " for origin " << origin[0] << "," << origin[1];
      }
    }
  }
}

std::vector<uint8_t> PatternImage() {
  std::vector<uint8_t> image = {20, 0, 14, 0};  // 21 x 15
  // 21 pixels take 3 bytes a plane. 37 is odd, so the 180 byte values all differ, and a misplaced
  // row or plane changes the picture. The 3 spare bits of each plane row carry junk too.
  for (int i = 0; i < 15 * 4 * 3; ++i) image.push_back(static_cast<uint8_t>(i * 37 + 11));
  return image;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ClippingTest,
    ::testing::Values(ClipCase{"Line",
                               [](int x, int y) {
                                 SetColor(12);
                                 Line(x - 20, y - 10, x + 30, y + 25);
                                 // Nearly flat, with a single step in y over 50 columns: a slope
                                 // worked out again from the clipped ends would move that step.
                                 Line(x + 25, y - 20, x - 25, y - 19);
                               }},
                      ClipCase{"LineTo",
                               [](int x, int y) {
                                 SetColor(3);
                                 MoveTo(x - 15, y + 15);
                                 // The second line starts where this one ends, so the current
                                 // point must be kept as given even when it is off the screen.
                                 LineTo(x, y - 15);
                                 LineTo(x + 15, y + 15);
                               }},
                      ClipCase{"Bar",
                               [](int x, int y) {
                                 SetFillStyle(SolidFill, 9);
                                 Bar(x + 12, y + 9, x - 5, y - 7);
                               }},
                      ClipCase{"DefaultText",
                               [](int x, int y) {
                                 SetColor(14);
                                 SetTextStyle(DefaultFont, HorizDir, 1);
                                 OutTextXY(x - 8, y - 4, "Wg#");
                               }},
                      ClipCase{"SmallText",
                               [](int x, int y) {
                                 SetColor(13);
                                 SetTextStyle(SmallFont, HorizDir, 4);
                                 OutTextXY(x - 8, y - 4, "Wg#.");
                                 SetTextStyle(DefaultFont, HorizDir, 1);
                               }},
                      ClipCase{"Image",
                               [](int x, int y) {
                                 // Built once, as one test calls this six times: for the reference
                                 // and for five origins.
                                 static const std::vector<uint8_t> image = PatternImage();
                                 PutImage(x - 10, y - 7, image.data(), CopyPut);
                               }}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsTest, FarOffScreenCoordinatesDrawNothing) {
  SetColor(15);
  SetFillStyle(SolidFill, 15);
  // These coordinates sit at the ends of the 16-bit range, where adding a width or taking a
  // difference overflows 16 bits: an image 21 wide at 32767 ends at 32787. A wrapped result could
  // bring ink back onto the screen.
  Line(-32768, -5, -1, -32768);
  Bar(-32768, -32768, -1, 32767);
  OutTextXY(32000, 10, "far");
  OutTextXY(-32768, -32768, "far");
  const std::vector<uint8_t> image = PatternImage();
  PutImage(-32768, 10, image.data(), CopyPut);
  PutImage(32767, 32767, image.data(), CopyPut);
  EXPECT_EQ(Screen(), std::vector<uint8_t>(kWidth * kHeight, 0));
  // Both differences are 65535, too large for 16 bits. The line is y = x, so it enters at (0, 0)
  // and leaves at (479, 479).
  Line(-32768, -32768, 32767, 32767);  // through the screen's diagonal
  EXPECT_EQ(At(0, 0), 15);
  EXPECT_EQ(At(479, 479), 15);
}

TEST_F(GraphicsTest, DefaultFontUsesEightPixelCells) {
  EXPECT_EQ(TextWidth("Score:"), 48);
  SetColor(15);
  OutTextXY(40, 30, "MgW");
  int left = 0, top = 0, right = 0, bottom = 0;
  InkBox(15, left, top, right, bottom);
  EXPECT_EQ(left, 40);
  EXPECT_LE(right, 40 + 3 * 8 - 2);  // the last column of a cell stays blank
  EXPECT_EQ(top, 30);
  EXPECT_EQ(bottom, 37);  // the descender of g on row 7
  for (int y = 30; y < 38; ++y) {
    for (int cell = 0; cell < 3; ++cell) EXPECT_EQ(At(40 + cell * 8 + 7, y), 0);
  }
  // Capitals stand on rows 0 to 6.
  Fill(0);
  OutTextXY(40, 30, "HEX");
  InkBox(15, left, top, right, bottom);
  EXPECT_EQ(top, 30);
  EXPECT_EQ(bottom, 36);

  // Size 2 doubles the cell to 16 pixels, so two characters take 32.
  SetTextStyle(DefaultFont, HorizDir, 2);
  EXPECT_EQ(TextWidth("ab"), 32);
}

TEST_F(GraphicsTest, SmallFontFitsCaptionsAndTheMessageBar) {
  SetTextStyle(SmallFont, HorizDir, 4);
  // Proportional: a glyph's width and a unit of space, a blank 4.
  EXPECT_EQ(TextWidth("Stats"), 6 + 5 + 6 + 5 + 6);
  EXPECT_EQ(TextWidth("il "), 4 + 4 + 4);
  // The limit of 565 pixels for 72 letters leaves each W at most 7, its unit of space included.
  EXPECT_LE(TextWidth(std::string(72, 'W')), 570 - 5);
  SetColor(15);
  OutTextXY(100, 200, "HELLO");
  int left = 0, top = 0, right = 0, bottom = 0;
  InkBox(15, left, top, right, bottom);
  EXPECT_EQ(top, 200);
  EXPECT_GE(bottom - top + 1, 6);
  EXPECT_LE(bottom - top + 1, 7);
  EXPECT_EQ(left, 100);
  // Strictly less, because the width also counts the blank unit after the last glyph.
  EXPECT_LT(right, 100 + TextWidth("HELLO"));
  Fill(0);
  OutTextXY(100, 200, "gjpqy");
  InkBox(15, left, top, right, bottom);
  EXPECT_GE(top, 200);
  EXPECT_LE(bottom, 200 + 8);
  // Every printable character leaves ink.
  for (int code = 33; code < 127; ++code) {
    // Wipes the character before, whose ink would otherwise hide an empty glyph. The white drawing
    // colour survives Fill.
    Fill(0);
    OutTextXY(10, 10, std::string(1, static_cast<char>(code)));
    InkBox(15, left, top, right, bottom);
    EXPECT_GE(right, left) << "character " << code;
  }
}

}  // namespace
