// What Notepad shows of a text file: its lines with the tabs expanded, and the stretch of them in
// view, with the geometry of the vertical scroll bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int kTabColumns = 8;

// The text as it was read, split into lines; a line is laid out (tabs expanded) only where it is
// shown, so a line of millions of columns costs what is in view.
struct TextLines {
  struct Line {
    size_t begin = 0;  // the line's bytes in the text, its line end left out
    size_t end = 0;
    // marks[k]: the column at which the byte begin + k * kMarkBytes is shown.
    std::vector<int> marks;
  };
  static constexpr size_t kMarkBytes = 256;
  std::string bytes;
  std::vector<Line> lines;
};

// Lines end at CR LF, LF or a lone CR; a line end at the very end starts no further line.
TextLines SplitTextLines(std::string bytes);
// At most columns columns of a line as shown from firstColumn on: tabs advance to the next
// multiple of 8 columns, other control characters show as blanks. Takes time in proportion to
// columns (plus a mark's stretch), wherever firstColumn lies.
std::string ShownColumns(const TextLines& text, size_t line, int firstColumn, int columns);

struct TextView {
  int lineCount = 0;
  int visibleLines = 1;
  int top = 0;  // first line in view
};

int LastTop(const TextView& view);
// Moves the first line in view by delta lines (negative: up), kept within the text.
void ScrollLines(TextView& view, int delta);
void ScrollTo(TextView& view, int top);
// One page is what is in view less one line, so that a line stays for orientation.
int PageLines(const TextView& view);

// The scroll bar's thumb within a track of trackLength pixels: offset from the track's top and
// length.
struct ThumbSpan {
  int offset = 0;
  int length = 0;
};
ThumbSpan ThumbOf(const TextView& view, int trackLength);

enum class ScrollPart { UpArrow, PageUp, Thumb, PageDown, DownArrow };
// The stretch of a bar of barLength pixels with arrow buttons arrowLength long at both ends that
// the point y (from the bar's top) falls on.
ScrollPart ScrollPartAt(const TextView& view, int barLength, int arrowLength, int y);
