/*
 * Checks the text model behind the notepad window: splitting bytes into lines, showing a range of
 * columns of a line, and scrolling. ShownColumns works on what SplitTextLines returns and expands
 * tabs as it goes, so it is compared with lines expanded in full. The scrolling tests move a
 * TextView's top line and check that the thumb and the parts of the bar follow it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notepad/text_view.h"

namespace {

struct LinesCase {
  std::string bytes;
  std::vector<std::string> lines;
};

class NotepadLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(NotepadLines, EndsAndTabs) {
  const TextLines text = SplitTextLines(GetParam().bytes);
  std::vector<std::string> lines;
  for (size_t i = 0; i < text.lines.size(); ++i) lines.push_back(ShownColumns(text, i, 0, 1000));
  EXPECT_EQ(lines, GetParam().lines);
}

// Any stretch of a long line, across the marks the layout starts from, is the same stretch of the
// line expanded whole: tabs cut at either end, control characters, the line's end.
TEST(NotepadLines, AStretchOfALongLineIsTheWholeLinesStretch) {
  std::string bytes;
  // The literal is split because a hex escape takes every hex digit after it, and would swallow
  // "def".
  const std::string pattern =
      "\tab\t\tc\x01"
      "defgh\t";
  // The pattern has 13 characters and 7 shares no factor with 13, so any 13 steps in a row use
  // each character once, in a shuffled order.
  for (size_t i = 0; i < 3000; ++i) bytes += pattern[i * 7 % pattern.size()];
  std::string whole;
  for (char c : bytes) {
    if (c == '\t') {
      // A tab always adds at least one blank: with stops every 8 columns, length 3 gets 5 and
      // length 8 gets a full 8.
      whole.append(kTabColumns - whole.size() % kTabColumns, ' ');
    } else {
      whole += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  const TextLines text = SplitTextLines(bytes + "\nnext");
  ASSERT_EQ(text.lines.size(), 2u);
  for (int first :
       {0, 1, 5, 7, 8, 255, 256, 1021, 2048, 4093, static_cast<int>(whole.size()) - 3}) {
    for (int columns : {1, 3, 80}) {
      // Near the end, substr returns just the 3 characters left, so ShownColumns must stop there
      // too and not run on into "next".
      EXPECT_EQ(ShownColumns(text, 0, first, columns), whole.substr(first, columns))
          << first << " " << columns;
    }
  }
  EXPECT_EQ(ShownColumns(text, 0, static_cast<int>(whole.size()), 80), "");
  EXPECT_EQ(ShownColumns(text, 1, 0, 80), "next");
  EXPECT_EQ(ShownColumns(text, 2, 0, 80), "");
}

// A line end at the end of the text starts no further line, and a lone \r or \n ends a line as
// \r\n does. The explicit length 7 keeps the zero byte in the last case, where both control
// characters show as blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, NotepadLines,
    ::testing::Values(LinesCase{"", {}}, LinesCase{"one\r\ntwo\r\n", {"one", "two"}},
                      LinesCase{"no end", {"no end"}}, LinesCase{"\r\n\r\nx", {"", "", "x"}},
                      LinesCase{"unix\nmac\rdos\r\n", {"unix", "mac", "dos"}},
                      LinesCase{"\tA\r\n1234567\tB\r\n12345678\tC",
                                {"        A", "1234567 B", "12345678        C"}},
                      LinesCase{std::string("bell\a\0x", 7), {"bell  x"}}));

// With 25 of 100 lines in view, a page is 24, which keeps one line in sight, and the last top is
// 100 - 25 = 75. Text shorter than the window cannot scroll.
TEST(NotepadScrolling, StaysWithinTheText) {
  TextView view{100, 25, 0};
  ScrollLines(view, -1);
  EXPECT_EQ(view.top, 0);
  ScrollLines(view, PageLines(view));
  EXPECT_EQ(view.top, 24);
  ScrollTo(view, 1000);
  EXPECT_EQ(view.top, 75);  // the last line at the bottom of the window
  TextView shortText{10, 25, 0};
  ScrollLines(shortText, 5);
  EXPECT_EQ(shortText.top, 0);
}

TEST(NotepadScrolling, BarPartsFollowTheThumb) {
  // Bar 200 pixels with 17-pixel arrows: a 166-pixel track; a quarter of the text in view.
  TextView view{100, 25, 0};
  ThumbSpan top = ThumbOf(view, 166);
  EXPECT_EQ(top.offset, 0);
  // A quarter of 166 is 41.5, and the fraction is dropped.
  EXPECT_EQ(top.length, 41);
  EXPECT_EQ(ScrollPartAt(view, 200, 17, 5), ScrollPart::UpArrow);
  EXPECT_EQ(ScrollPartAt(view, 200, 17, 20), ScrollPart::Thumb);
  // The thumb covers 17 to 57 here, so 58 is the first pixel below it.
  EXPECT_EQ(ScrollPartAt(view, 200, 17, 17 + 41), ScrollPart::PageDown);
  EXPECT_EQ(ScrollPartAt(view, 200, 17, 190), ScrollPart::DownArrow);
  ScrollTo(view, LastTop(view));
  ThumbSpan bottom = ThumbOf(view, 166);
  EXPECT_EQ(bottom.offset + bottom.length, 166);
  // The same pixel that hit the thumb before now lies above it, as the thumb has moved to the
  // bottom of the track.
  EXPECT_EQ(ScrollPartAt(view, 200, 17, 20), ScrollPart::PageUp);
}

}  // namespace
