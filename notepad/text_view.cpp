#include "notepad/text_view.h"

#include <algorithm>

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has begun that no line end closed yet
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (c == '\t') {
      line.append(kTabColumns - line.size() % kTabColumns, ' ');
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      line += ' ';
    } else {
      line += c;
    }
  }
  if (open) lines.push_back(std::move(line));
  return lines;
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
