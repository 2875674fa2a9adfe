/*
 * Splits a file's bytes into lines, cuts out the columns in view and works out scroll positions.
 * Splitting stores a column mark every 256 bytes of a line, and ShownColumns resumes from the
 * nearest one instead of the line's start. Scrolling ends in one clamp against LastTop. Drawing
 * and hit testing share ThumbOf, so clicks match the thumb as painted.
 */
#include "notepad/text_view.h"

#include <algorithm>

namespace {

// A tab at column 5 leads to 8, one at column 8 to 16.
int ColumnAfter(char c, int column) {
  return c == '\t' ? column + kTabColumns - column % kTabColumns : column + 1;
}

}  // namespace

TextLines SplitTextLines(std::string bytes) {
  TextLines text;
  text.bytes = std::move(bytes);
  const std::string& all = text.bytes;
  TextLines::Line line;
  int column = 0;
  bool open = false;  // a line has begun that no line end closed yet
  for (size_t i = 0; i < all.size(); ++i) {
    const char c = all[i];
    if (c == '\r' || c == '\n') {
      line.end = i;
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
      text.lines.push_back(std::move(line));
      line = TextLines::Line{};
      line.begin = i + 1;
      column = 0;
      open = false;
      continue;
    }
    // Taken before the column advances, so a non-empty line's first mark is 0.
    if ((i - line.begin) % TextLines::kMarkBytes == 0) line.marks.push_back(column);
    open = true;
    column = ColumnAfter(c, column);
  }
  if (open) {
    line.end = all.size();
    text.lines.push_back(std::move(line));
  }
  return text;
}

std::string ShownColumns(const TextLines& text, size_t index, int firstColumn, int columns) {
  std::string shown;
  if (index >= text.lines.size() || columns <= 0) return shown;
  const TextLines::Line& line = text.lines[index];
  firstColumn = std::max(0, firstColumn);
  // Start from the last mark at or before the first column wanted.
  auto mark = std::upper_bound(line.marks.begin(), line.marks.end(), firstColumn);
  // Happens only for an empty line, which has no marks.
  if (mark == line.marks.begin()) return shown;
  --mark;
  // For plain text and firstColumn 600, the mark at 512 is found and 88 bytes are walked.
  size_t i = line.begin + static_cast<size_t>(mark - line.marks.begin()) * TextLines::kMarkBytes;
  int column = *mark;
  const int lastColumn = firstColumn + columns;  // one past
  for (; i < line.end && column < lastColumn; ++i) {
    const char c = text.bytes[i];
    const int next = ColumnAfter(c, column);
    const bool blank = c == '\t' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    // A tab over columns 0 to 7 seen from column 5 adds three blanks.
    for (int at = std::max(column, firstColumn); at < std::min(next, lastColumn); ++at) {
      shown += blank ? ' ' : c;
    }
    column = next;
  }
  return shown;
}

int LastTop(const TextView& view) {
  return std::max(0, view.lineCount - std::max(1, view.visibleLines));
}

void ScrollTo(TextView& view, int top) {
  view.top = std::clamp(top, 0, LastTop(view));
}

void ScrollLines(TextView& view, int delta) {
  ScrollTo(view, view.top + delta);
}

int PageLines(const TextView& view) {
  return std::max(1, view.visibleLines - 1);
}

ThumbSpan ThumbOf(const TextView& view, int trackLength) {
  if (trackLength <= 0) return {};
  const int minimum = std::min(trackLength, 8);
  if (view.lineCount <= view.visibleLines) return {0, trackLength};
  // A track of 300 with 25 of 100 lines visible gives a thumb of 75; at the last top, 75, its
  // offset is 225.
  int length =
      static_cast<int>(static_cast<long long>(trackLength) * view.visibleLines / view.lineCount);
  length = std::clamp(length, minimum, trackLength);
  const int travel = trackLength - length;
  const int last = LastTop(view);
  int offset = last == 0 ? 0 : static_cast<int>(static_cast<long long>(travel) * view.top / last);
  return {offset, length};
}

ScrollPart ScrollPartAt(const TextView& view, int barLength, int arrowLength, int y) {
  if (y < arrowLength) return ScrollPart::UpArrow;
  if (y >= barLength - arrowLength) return ScrollPart::DownArrow;
  ThumbSpan thumb = ThumbOf(view, barLength - 2 * arrowLength);
  const int inTrack = y - arrowLength;
  if (inTrack < thumb.offset) return ScrollPart::PageUp;
  if (inTrack >= thumb.offset + thumb.length) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}
