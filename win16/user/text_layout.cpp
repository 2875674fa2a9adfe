// DrawText: the & mnemonic rule, line breaks at blanks and at \n, alignment and clipping.
#include <algorithm>
#include <string>
#include <vector>

#include "win16/user/private/window_internal.h"

namespace {

// A half-open range [begin, end) of offsets into the text after prefixes, tabs and carriage
// returns have been handled, not into the caller's string. The underline positions use the same
// offsets, so the two can be compared directly.
struct Line {
  size_t begin = 0, end = 0;  // into the display text
};

// The end of the longest piece of [begin, end) that fits width, at least one character: after
// the last backslash in it when there is one, so that a path breaks between its folders.
size_t FittingPiece(FontFace* face, const std::string& text, size_t begin, size_t end, int width) {
  // One character is taken even when it is wider than the line. Without that minimum WrapParagraph
  // would get an empty piece back and never advance.
  size_t fits = begin + 1;
  while (fits < end &&
         TextWidth(face, std::string_view(text).substr(begin, fits + 1 - begin)) <= width) {
    ++fits;
  }
  // In C:\WIN\SYS with room for eight characters, the scan steps back from 8 to 7, just after the
  // second backslash, and the line becomes C:\WIN\. A backslash that is the very first character
  // is not taken as a break.
  for (size_t p = fits; p > begin + 1; --p) {
    if (text[p - 1] == '\\') return p;
  }
  return fits;
}

// Breaks a paragraph [begin, end) of the display text into lines no wider than width.
void WrapParagraph(FontFace* face, const std::string& text, size_t begin, size_t end, int width,
                   bool breakLongWords, std::vector<Line>& lines) {
  size_t lineBegin = begin;
  while (lineBegin < end && text[lineBegin] == ' ') ++lineBegin;
  // An empty or all-blank paragraph still yields one empty line, so that it keeps its height in
  // the layout.
  if (lineBegin >= end) {
    lines.push_back({begin, begin});
    return;
  }
  while (lineBegin < end) {
    size_t lineEnd = lineBegin;  // end of the last word that fits
    size_t pos = lineBegin;
    while (pos < end) {
      // The blanks before a word are measured together with it, so a word fits only if its gap
      // fits too.
      size_t wordEnd = pos;
      while (wordEnd < end && text[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
      const int w = TextWidth(face, std::string_view(text).substr(lineBegin, wordEnd - lineBegin));
      // At least one word is already on the line, so this one is left for the next round, which
      // starts again from lineEnd.
      if (w > width && lineEnd > lineBegin) break;
      if (w > width && breakLongWords) {
        lineEnd = FittingPiece(face, text, lineBegin, wordEnd, width);
        break;
      }
      lineEnd = wordEnd;
      pos = wordEnd;
      if (w > width) break;  // one word wider than the line stands alone
    }
    lines.push_back({lineBegin, lineEnd});
    // The blanks at a break belong to neither line. Trailing blanks that do not fit are dropped
    // here as well, without producing an extra line.
    lineBegin = lineEnd;
    while (lineBegin < end && text[lineBegin] == ' ') ++lineBegin;
  }
}

}  // namespace

// Each & is removed and the character after it kept as it is, so "Save && E&xit" becomes "Save &
// Exit". An & at the very end disappears.
std::string StripMnemonic(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size())
      ++i;
    else if (text[i] == '&')
      continue;
    out += text[i];
  }
  return out;
}

int DrawTextInRect(HDC hdc, std::string_view source, RECT* rect, UINT format) {
  if (!IsLiveDc(hdc) || rect == nullptr) return 0;
  FontFace* face = FaceOf(hdc);
  const int lineHeight = MetricsOf(face).height;

  std::string text;
  std::vector<size_t> underlined;
  for (size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c == '\r') continue;
    if (c == '\t' && (format & DT_EXPANDTABS) != 0) {
      text += "        ";
      continue;
    }
    if (c == '&' && (format & DT_NOPREFIX) == 0) {
      if (i + 1 >= source.size()) continue;
      c = source[++i];
      // The position is taken before the character is appended, so it is the offset that character
      // is about to get.
      if (c != '&') underlined.push_back(text.size());
    }
    text += c;
  }

  std::vector<Line> lines;
  const int width = rect->right - rect->left;
  if ((format & DT_SINGLELINE) != 0) {
    // The replacement keeps the length, so the offsets in underlined stay valid.
    std::replace(text.begin(), text.end(), '\n', ' ');
    lines.push_back({0, text.size()});
  } else {
    size_t begin = 0;
    for (;;) {
      // Text that ends in \n gives a last empty line: "a\n" yields {0,1} and {2,2}. Empty text
      // gives one empty line.
      const size_t nl = std::min(text.find('\n', begin), text.size());
      if ((format & DT_WORDBREAK) != 0) {
        WrapParagraph(face, text, begin, nl, width, (format & kDtBreakLongWords) != 0, lines);
      } else {
        lines.push_back({begin, nl});
      }
      if (nl >= text.size()) break;
      begin = nl + 1;
    }
  }

  const int total = lineHeight * static_cast<int>(lines.size());
  // Only right and bottom change and nothing is drawn. With DT_WORDBREAK the incoming width has
  // already decided the breaks, so the caller must set it beforehand.
  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const Line& l : lines) {
      widest = std::max(widest,
                        TextWidth(face, std::string_view(text).substr(l.begin, l.end - l.begin)));
    }
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int y = rect->top;
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    if ((format & DT_BOTTOM) != 0) y = rect->bottom - lineHeight;
  }
  const UINT clipFlag = (format & DT_NOCLIP) != 0 ? 0 : ETO_CLIPPED;
  for (const Line& l : lines) {
    const std::string_view s = std::string_view(text).substr(l.begin, l.end - l.begin);
    const int w = TextWidth(face, s);
    int x = rect->left;
    if ((format & DT_CENTER) != 0) x = rect->left + (width - w) / 2;
    // Tested after DT_CENTER, so DT_RIGHT wins when both are set, just as DT_BOTTOM wins over
    // DT_VCENTER above.
    if ((format & DT_RIGHT) != 0) x = rect->right - w;
    ExtTextOut(hdc, x, y, clipFlag, rect, s.data(), static_cast<UINT>(s.size()), nullptr);
    for (size_t u : underlined) {
      if (u < l.begin || u >= l.end) continue;
      const int ux = x + TextWidth(face, std::string_view(text).substr(l.begin, u - l.begin));
      const int uw = TextWidth(face, std::string_view(text).substr(u, 1));
      RECT bar{ux, y + MetricsOf(face).ascent + 1, ux + uw, y + MetricsOf(face).ascent + 2};
      RECT clipped;
      if ((format & DT_NOCLIP) != 0)
        clipped = bar;
      else
        IntersectRect(&clipped, &bar, rect);
      // The bar was computed in the device context's coordinates, while the fill works on the
      // screen, so the origin is added only after clipping to rect.
      OffsetRect(&clipped, hdc->originX, hdc->originY);
      FillScreenRect(hdc->clip, clipped, hdc->textRgb);
    }
    y += lineHeight;
  }
  return total;
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  if (text == nullptr) return 0;
  // A negative count means the text ends at its null character; otherwise exactly count characters
  // are taken.
  const std::string_view s =
      count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
  return DrawTextInRect(hdc, s, rect, format);
}

// The dotted rectangle of the focus: every other pixel, as Windows 3.1 drew it.
void DrawFocusRectangle(HDC hdc, const RECT& r) {
  if (!IsLiveDc(hdc) || IsRectEmpty(&r)) return;
  uint32_t* fb = host::Framebuffer();
  auto plot = [&](int x, int y) {
    const int sx = x + hdc->originX, sy = y + hdc->originY;
    if (sx < 0 || sy < 0 || sx >= host::kScreenWidth || sy >= host::kScreenHeight) return;
    if (!RegionContains(hdc->clip, sx, sy)) return;
    uint32_t& p = fb[sy * host::kScreenWidth + sx];
    // Inverting the colour bits means that drawing the same rectangle a second time restores the
    // picture.
    p ^= 0xFFFFFF;
  };
  for (int x = r.left; x < r.right; x += 2) {
    plot(x, r.top);
    if (((x - r.left) + (r.bottom - 1 - r.top)) % 2 == 0) plot(x, r.bottom - 1);
  }
  // Starts two rows down because the top row has already inverted the corner pixel, and a second
  // inversion would undo it.
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    plot(r.left, y);
    if (((r.right - 1 - r.left) + (y - r.top)) % 2 == 0) plot(r.right - 1, y);
  }
  MarkScreenChanged();
}
