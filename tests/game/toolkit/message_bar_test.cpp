/*
 * Checks the message texts by number and then how ShowMessage paints them into the bar, using
 * pixel colours and the global currentMessage.
 */
#include "game/toolkit/message_bar.h"

#include <gtest/gtest.h>

#include "game/platform/graphics.h"
#include "tests/game/toolkit/headless_fixture.h"

namespace {

// Numbers without a text, such as 0, 8, 99 and -1, give an empty string. Message 1 has 72
// characters, all blanks, so it differs from an empty one.
TEST(MessageTextTest, LengthsIncludeTheirTrailingBlanks) {
  const std::pair<int16_t, size_t> lengths[] = {{1, 72},  {2, 72}, {3, 72},  {4, 72},  {5, 72},
                                                {6, 72},  {7, 55}, {17, 72}, {40, 72}, {41, 70},
                                                {52, 72}, {0, 0},  {8, 0},   {99, 0},  {-1, 0}};
  for (const auto& [number, length] : lengths)
    EXPECT_EQ(MessageText(number).size(), length) << number;
  EXPECT_EQ(MessageText(4), MessageText(5));
  EXPECT_EQ(MessageText(1).find_first_not_of(' '), std::string_view::npos);
  EXPECT_EQ(MessageText(2).back(), '.');
}

TEST(ShowMessageTest, EmptyMessageClearsTheBarAndKeepsTheStyle) {
  FreshScreen();
  SetColor(5);
  SetTextStyle(DefaultFont, VertDir, 3);
  // Message 6 goes first so that the empty message 99 has text to clear.
  ShowMessage(6);
  ShowMessage(99);
  EXPECT_EQ(currentMessage, 99);
  for (int y = 445; y <= 456; ++y) {
    for (int x = 35; x <= 605; ++x) ASSERT_EQ(GetPixel(x, y), 8) << x << "," << y;
  }
  // The bar covers columns 35 to 605, so 34 and 606 beside it must still be black.
  EXPECT_EQ(GetPixel(34, 445), 0);
  EXPECT_EQ(GetPixel(606, 456), 0);
  EXPECT_EQ(GetColor(), 5);
  TextSettingsType after;
  GetTextSettings(after);
  EXPECT_EQ(after.font, DefaultFont);
  EXPECT_EQ(after.direction, VertDir);
  EXPECT_EQ(after.charSize, 1);
}

TEST(ShowMessageTest, TextIsWhiteOnTheBar) {
  FreshScreen();
  ShowMessage(6);
  EXPECT_EQ(currentMessage, 6);
  int white = 0;
  for (int y = 445; y <= 456; ++y) {
    for (int x = 40; x <= 605; ++x) {
      const uint8_t c = GetPixel(x, y);
      // Only bar grey and text white may occur here.
      ASSERT_TRUE(c == 8 || c == 15) << x << "," << y;
      white += c == 15;
    }
  }
  EXPECT_GT(white, 50);
}

}  // namespace
