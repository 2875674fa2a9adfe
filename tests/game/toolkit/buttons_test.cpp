/*
 * Buttons are drawn on a fresh screen and then read back pixel by pixel: bevel colours, hot-key
 * marks, captions, icons and the press animation. Most marks and captions are found as colour 0 on
 * a face of colour 7. The expected columns follow from the button's place, its size and the width
 * of a character. The press tests also watch the clock and the heap.
 */
#include "game/toolkit/buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifdef ZORVADEK_SANITIZE_BUILD
#include <sanitizer/lsan_interface.h>
#define IGNORE_LEAKS_FROM_HERE() __lsan_disable()
#endif
#ifndef IGNORE_LEAKS_FROM_HERE
#define IGNORE_LEAKS_FROM_HERE()
#endif

#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "game/toolkit/hex_picture.h"
#include "game/toolkit/icon_set.h"
#include "game/toolkit/table_layout.h"
#include "host/host.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

// Width and height are offsets to the far edge, so 100 + 50 puts the right side at column 150. The
// bevel is two pixels thick, which leaves 102, 102 untouched. The sunken frame has the same shape
// with the two colours exchanged.
TEST(BevelTest, CornersTakeTheShadeTopRightAndTheLightBottomLeft) {
  FreshScreen();
  DrawBevel(100, 100, 50, 30, 15, 8);
  EXPECT_EQ(GetPixel(150, 100), 8);
  EXPECT_EQ(GetPixel(100, 130), 15);
  EXPECT_EQ(GetPixel(149, 101), 8);
  EXPECT_EQ(GetPixel(101, 129), 15);
  EXPECT_EQ(GetPixel(100, 100), 15);
  EXPECT_EQ(GetPixel(150, 130), 8);
  EXPECT_EQ(GetPixel(102, 102), 0);  // nothing filled

  DrawSunkenFrame(200, 100, 50, 30);
  EXPECT_EQ(GetPixel(250, 100), 15);
  EXPECT_EQ(GetPixel(200, 130), 8);
  EXPECT_EQ(GetPixel(200, 100), 8);
  EXPECT_EQ(GetPixel(250, 130), 15);
}

// The columns of row `y` from x1 to x2 that hold colour 0.
std::vector<int> InkColumns(int x1, int x2, int y) {
  std::vector<int> columns;
  for (int x = x1; x <= x2; ++x) {
    if (GetPixel(x, y) == 0) columns.push_back(x);
  }
  return columns;
}

// Both ends belong to the span.
std::vector<int> Span(int from, int to) {
  std::vector<int> v;
  for (int x = from; x <= to; ++x) v.push_back(x);
  return v;
}

// hotKey is the index of the marked character from 0, or -1 for none; markFrom is the first of the
// mark's seven columns.
struct MarkCase {
  const char* caption;
  int16_t hotKey;
  int markFrom;  // -1: no mark
};

class RaisedButtonMarkTest : public testing::TestWithParam<MarkCase> {};

// An 80 x 30 button at (203, 193): the mark row y + 20 lies just under the caption.
TEST_P(RaisedButtonMarkTest, MarksTheHotKeyCharacter) {
  FreshScreen();
  const MarkCase& c = GetParam();
  DrawRaisedButton(203, 193, 80, 30, 7, c.caption, c.hotKey);
  // The range leaves out the two bevel columns on each side, 203 to 204 and 282 to 283.
  const std::vector<int> ink = InkColumns(205, 281, 213);
  EXPECT_EQ(ink, c.markFrom < 0 ? std::vector<int>{} : Span(c.markFrom, c.markFrom + 6));
}

// Characters are 8 pixels wide and centred on 203 + 40 = 243. "OK" starts at 243 - 8 = 235, so
// index 1 is marked from 243. "CANCEL" starts at 243 - 24 = 219, so index 4 is marked from 251.
INSTANTIATE_TEST_SUITE_P(Captions, RaisedButtonMarkTest,
                         testing::Values(MarkCase{"OK", 1, 243}, MarkCase{"CANCEL", 4, 219 + 32},
                                         MarkCase{"CANCEL", 0, 219}, MarkCase{"CANCEL", -1, -1}));

TEST(IconButtonTest, SmallCaptionMarkSixPixelsPerCharacter) {
  FreshScreen();
  // Help at (103, 285), 45 x 48: tx = 103 + 22 - 8 - 4 = 113, mark row y + h - 3 = 330.
  DrawIconButton(103, 285, 45, 48, 7, "Help", 0, -1);
  EXPECT_EQ(InkColumns(105, 146, 330), Span(113, 117));
  // Index 2 moves the mark by 2 * 6 = 12 columns, from 113 to 125. It stays five columns wide.
  DrawIconButton(103, 285, 45, 48, 7, "Help", 2, -1);
  EXPECT_EQ(InkColumns(105, 146, 330), Span(125, 129));
  DrawIconButton(103, 285, 45, 48, 7, "Help", -1, -1);
  EXPECT_EQ(InkColumns(105, 146, 330), std::vector<int>{});
}

// Every table button's caption stays on the face, clear of the bevel's inner shade by a column,
// and its hot-key mark, 6 pixels a character, lies under the marked letter's ink.
TEST(IconButtonTest, TableCaptionsStayOnTheFaceWithTheirMarkUnderTheLetter) {
  for (const char letter : std::string("HQSTCBODW")) {
    const ButtonRect& b = TableButton(static_cast<uint8_t>(letter));
    SCOPED_TRACE(b.label);
    FreshScreen();
    DrawIconButton(b.x, b.y, b.width, b.height, 7, b.label, -1, -1);
    // For Help this is 285 + 48 - 13 = 320. The scan ends before y + h - 3, so it covers rows 320
    // to 329 and not the mark row 330.
    const int captionTop = b.y + b.height - 13;
    int left = b.x + b.width;
    int right = b.x;
    for (int y = captionTop; y < b.y + b.height - 3; ++y) {
      for (const int x : InkColumns(b.x, b.x + b.width, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
      EXPECT_EQ(GetPixel(b.x + b.width - 1, y), 8) << "inner shade at row " << y;
    }
    // Columns x and x + 1 are bevel and x + 2 is the free one, so ink may begin at x + 3. The
    // right side mirrors this.
    EXPECT_GE(left, b.x + 3);
    EXPECT_LE(right, b.x + b.width - 3);

    // The marked letter alone, drawn where the caption puts it, must cover a column of the mark.
    const int16_t tx = b.x + b.width / 2 - 2 * static_cast<int16_t>(b.label.size()) - 4;
    SetTextStyle(SmallFont, HorizDir, 4);
    // TextWidth measures in the current style, so the small font has to be selected before this
    // call.
    const int16_t letterX = tx + TextWidth(b.label.substr(0, b.hotKey));
    SetTextStyle(DefaultFont, HorizDir, 1);
    FreshScreen();
    SetTextStyle(SmallFont, HorizDir, 4);
    SetColor(0);
    OutTextXY(letterX, captionTop, b.label.substr(b.hotKey, 1));
    SetTextStyle(DefaultFont, HorizDir, 1);
    std::vector<int> letterInk;
    for (int y = captionTop; y < b.y + b.height - 3; ++y) {
      for (const int x : InkColumns(b.x, b.x + b.width, y)) letterInk.push_back(x);
    }
    ASSERT_FALSE(letterInk.empty());
    const int markLeft = tx + 6 * b.hotKey;
    EXPECT_LE(*std::min_element(letterInk.begin(), letterInk.end()), markLeft + 1);
    EXPECT_GE(*std::max_element(letterInk.begin(), letterInk.end()), markLeft + 3);
  }
}

// After a captioned button the font and direction return but the size becomes 1, even though it
// was 3. With an empty caption the style stays as it was, size 4 included.
TEST(IconButtonTest, TextStyleIsRestoredAtSizeOne) {
  FreshScreen();
  SetTextStyle(DefaultFont, VertDir, 3);
  DrawIconButton(103, 285, 45, 48, 7, "Help", 0, 4);
  TextSettingsType after;
  GetTextSettings(after);
  EXPECT_EQ(after.font, DefaultFont);
  EXPECT_EQ(after.direction, VertDir);
  EXPECT_EQ(after.charSize, 1);

  SetTextStyle(SmallFont, HorizDir, 4);
  DrawIconButton(103, 285, 45, 48, 7, "", 0, 4);
  GetTextSettings(after);
  EXPECT_EQ(after.font, SmallFont);
  EXPECT_EQ(after.charSize, 4);
}

TEST(IconButtonTest, IconAtItsPlaceOrNothingForAnUnknownNumber) {
  FreshScreen();
  // No icon has number 99, so the whole face inside the bevel must keep colour 7.
  DrawIconButton(103, 285, 45, 48, 7, "", -1, 99);
  for (int y = 287; y <= 331; ++y) {
    for (int x = 105; x <= 146; ++x) ASSERT_EQ(GetPixel(x, y), 7) << x << "," << y;
  }
  const uint8_t* icon = IconImage(4);
  if (icon == nullptr) GTEST_SKIP() << "no picture for icon 4 in this build";
  DrawIconButton(103, 285, 45, 48, 7, "", -1, 4);
  // ImageSize and GetImage take inclusive corners, hence the - 1. The icon is expected 7 columns
  // and 4 rows in from the button's corner: 110, 289.
  std::vector<uint8_t> expected(ImageSize(0, 0, ImageWidth(icon) - 1, ImageHeight(icon) - 1));
  GetImage(110, 289, 110 + ImageWidth(icon) - 1, 289 + ImageHeight(icon) - 1, expected.data());
  EXPECT_TRUE(std::equal(icon, icon + expected.size() - 2, expected.begin()));
}

// The face must end one pixel further right and down, after exactly 600 ms on the host clock.
// Equal MemAvail before and after shows that the memory used for the press is given back.
TEST(AnimateButtonPressTest, ShiftsTheFaceAndLeavesTheButtonSunken) {
  FreshScreen();
  const int16_t x = 480, y = 150, w = 45, h = 52;
  DrawRaisedButton(x, y, w, h, 7, "Deal", 0);
  // Something in every row and column of the face, so that a shift shows anywhere.
  for (int py = y + 2; py <= y + h - 2; ++py) {
    for (int px = x + 2; px <= x + w - 2; ++px) {
      // One step right adds 1 to the sum, one down adds 2 and a diagonal one 3. None is a multiple
      // of 7, so the shifted pattern cannot fall on itself.
      if ((px + 2 * py) % 7 == 0) {
        PutPixel(static_cast<int16_t>(px), static_cast<int16_t>(py), static_cast<uint8_t>(py % 16));
      }
    }
  }
  const std::vector<uint8_t> before = ScreenCopy();
  const uint32_t available = MemAvail();
  const uint64_t start = host::NowMs();
  AnimateButtonPress(x, y, w, h);
  EXPECT_EQ(host::NowMs() - start, 600u);
  EXPECT_EQ(MemAvail(), available);
  for (int py = y + 2; py <= y + h - 4; ++py) {
    for (int px = x + 2; px <= x + w - 4; ++px) {
      // The copy holds rows of 640 pixels, so the old pixel px, py is at py * 640 + px.
      ASSERT_EQ(GetPixel(px + 1, py + 1), before[py * 640 + px]) << px << "," << py;
    }
  }
  EXPECT_EQ(GetPixel(x, y), 8);
  EXPECT_EQ(GetPixel(x + w, y), 15);
  EXPECT_EQ(GetPixel(x, y + h), 8);
  EXPECT_EQ(GetPixel(x + w - 1, y + h - 1), 15);
}

// The call ends the process, so it runs in a death test's child, which also keeps the drained heap
// away from other tests. Blocks are taken from large to small, each size until GetMem returns
// null, so that the small sizes use up what the larger ones leave.
TEST(AnimateButtonPressDeathTest, NoMemoryForTheButtonEndsTheProgramWithZero) {
  FreshScreen();
  EXPECT_EXIT(
      {
        IGNORE_LEAKS_FROM_HERE();             // the child ends with the heap used up on purpose
        static std::vector<void*> exhausted;  // reachable: no leak report at the child's exit
        for (uint16_t size : {60000, 4096, 256, 16, 1}) {
          while (void* block = GetMem(size)) exhausted.push_back(block);
        }
        AnimateButtonPress(480, 150, 45, 52);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
