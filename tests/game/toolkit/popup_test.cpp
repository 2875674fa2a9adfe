#include "game/toolkit/popup.h"

#include <gtest/gtest.h>

#ifdef ZORVADEK_SANITIZE_BUILD
#include <sanitizer/lsan_interface.h>
#define IGNORE_LEAKS_FROM_HERE() __lsan_disable()
#endif
#ifndef IGNORE_LEAKS_FROM_HERE
#define IGNORE_LEAKS_FROM_HERE()
#endif

#include <string>

#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

// A background where every pixel differs from its neighbours, so a restore that is off by one
// pixel anywhere shows.
void DrawPattern() {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) PutPixel(x, y, static_cast<uint8_t>((x * 3 + y * 5) % 16));
  }
}

struct PopupCase {
  int16_t x, y, width, height;
  bool innerFrame;
  const char* title;
};

class SavedPopupTest : public testing::TestWithParam<PopupCase> {};

TEST_P(SavedPopupTest, CloseRestoresTheScreenExactly) {
  FreshScreen();
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  const PopupCase& c = GetParam();
  const uint32_t available = MemAvail();
  SavedArea area;
  OpenPopup(c.x, c.y, c.width, c.height, c.innerFrame, true, 7, c.title, area);
  ASSERT_NE(area.image, nullptr);
  EXPECT_EQ(area.size, ImageSize(c.x, c.y, c.x + c.width, c.y + c.height));
  // The bevel reaches the far corner: the popup covers (w + 1) x (h + 1) pixels.
  EXPECT_EQ(GetPixel(c.x + c.width, c.y + c.height), 8);
  EXPECT_EQ(GetPixel(c.x, c.y), 15);
  EXPECT_LT(MemAvail(), available);
  ClosePopup(c.x, c.y, area);
  EXPECT_EQ(area.image, nullptr);
  EXPECT_EQ(MemAvail(), available);
  EXPECT_TRUE(ScreenCopy() == before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SavedPopupTest,
                         testing::Values(PopupCase{200, 140, 240, 240, true, "About"},
                                         PopupCase{50, 100, 530, 175, true, "Points"},
                                         PopupCase{130, 120, 380, 140, false, ""},
                                         PopupCase{15, 60, 65, 90, false, "T"}));

TEST(PopupTest, StackedPopupsCloseInReverseOrder) {
  FreshScreen();
  DrawPattern();
  const std::vector<uint8_t> before = ScreenCopy();
  SavedArea lower, upper;
  OpenPopup(100, 100, 300, 200, true, true, 3, "Lower", lower);
  const std::vector<uint8_t> withLower = ScreenCopy();
  OpenPopup(250, 150, 200, 150, true, true, 4, "Upper", upper);
  ClosePopup(250, 150, upper);
  EXPECT_TRUE(ScreenCopy() == withLower);
  ClosePopup(100, 100, lower);
  EXPECT_TRUE(ScreenCopy() == before);
}

TEST(PopupTest, NoTitleNoGroove) {
  FreshScreen();
  SavedArea unused;
  OpenPopup(100, 100, 200, 100, false, false, 7, "", unused);
  EXPECT_EQ(unused.image, nullptr);
  for (int x = 102; x <= 298; ++x) {
    ASSERT_EQ(GetPixel(x, 110), 7) << x;  // where the groove's top would be
    ASSERT_EQ(GetPixel(x, 130), 7) << x;  // through the title box
  }
}

TEST(PopupTest, GrooveAndTitleBoxShades) {
  FreshScreen();
  SavedArea unused;
  OpenPopup(100, 100, 200, 100, true, false, 7, "Hi", unused);
  EXPECT_EQ(GetPixel(150, 110), 8);   // groove top
  EXPECT_EQ(GetPixel(110, 150), 8);   // groove left
  EXPECT_EQ(GetPixel(150, 190), 15);  // groove bottom
  EXPECT_EQ(GetPixel(290, 150), 15);  // groove right
  EXPECT_EQ(GetPixel(120, 130), 15);  // title box left
  EXPECT_EQ(GetPixel(150, 120), 15);  // title box top
  EXPECT_EQ(GetPixel(280, 130), 0);   // title box right
  EXPECT_EQ(GetPixel(150, 140), 0);   // title box bottom
  EXPECT_EQ(GetPixel(125, 125), 8);   // title box fill
}

// The title starts 4n pixels left of the centre, for any width: compared against the same text
// written by hand at that place.
TEST(PopupTest, TitleStartsFourPixelsPerCharacterLeftOfCentre) {
  for (const std::string title : {"A", "About", "Do You Want To Exit?"}) {
    for (int16_t width : {int16_t{181}, int16_t{240}, int16_t{531}}) {
      FreshScreen();
      SavedArea unused;
      OpenPopup(50, 100, width, 100, false, false, 7, title, unused);
      const std::vector<uint8_t> popup = ScreenCopy();
      SetFillStyle(SolidFill, 8);
      Bar(71, 121, 50 + width - 21, 139);
      SetColor(15);
      OutTextXY(50 + width / 2 - 4 * static_cast<int16_t>(title.size()), 127, title);
      EXPECT_TRUE(ScreenCopy() == popup) << title << " in " << width;
    }
  }
}

TEST(PopupTest, ErrorStripIsABlueBarWithWhiteText) {
  FreshScreen();
  ShowErrorStrip("");
  EXPECT_EQ(GetPixel(100, 200), 1);
  EXPECT_EQ(GetPixel(600, 235), 1);
  EXPECT_EQ(GetPixel(99, 200), 0);
  EXPECT_EQ(GetPixel(601, 236), 0);
  EXPECT_EQ(GetColor(), 15);
}

// The blocks stay reachable, so that a leak checker at the child's exit does not count them.
std::vector<void*> exhausted;

void ExhaustHeap() {
  for (uint16_t size : {60000, 4096, 256, 16, 1}) {
    while (void* block = GetMem(size)) exhausted.push_back(block);
  }
}

TEST(PopupDeathTest, NoMemoryForTheSavedAreaEndsTheProgramWithZero) {
  FreshScreen();
  EXPECT_EXIT(
      {
        IGNORE_LEAKS_FROM_HERE();  // the child ends with the heap used up on purpose
        ExhaustHeap();
        SavedArea area;
        OpenPopup(200, 140, 240, 240, true, true, 7, "About", area);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
