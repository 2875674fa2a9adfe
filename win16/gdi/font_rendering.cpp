// Fonts through FreeType, with Debian's metric-compatible faces standing in for the Windows ones.
// Small text is rendered in one bit with hinting, as the bitmap fonts of the time looked; large
// text (the installer's title) is antialiased.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "win16/gdi/private/font_lookup.h"
#include "win16/gdi/private/gdi_internal.h"
#include "win16/include/windows_charset.h"

// One rendered character. left and top place the bitmap against the pen position and the baseline;
// top counts upwards, so the first row is drawn at baseline minus top.
struct Glyph {
  // Set before rendering is tried, so a glyph that fails is not tried again; it keeps an empty
  // bitmap and the fallback advance.
  bool loaded = false;
  int width = 0, rows = 0, left = 0, top = 0, advance = 0;
  bool mono = true;
  std::vector<uint8_t> coverage;  // 0..255 per pixel
};

// One opened font. The name, height, weight, italic and smooth fields are the key that OpenFont
// compares; the metrics, log name and glyphs are derived from them and must not be shared between
// different keys.
struct FontFace {
  std::string faceName;
  int requestedHeight = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool smooth = false;
  // Null when no font file could be opened. SizeFace and GlyphOf then give made-up measures, so
  // layout still works while nothing is drawn.
  FT_Face ft = nullptr;
  FontMetrics metrics;
  std::string logName;
  // Indexed by the text's byte in the Windows character set, not by Unicode, and filled by GlyphOf
  // as characters are first needed.
  std::array<Glyph, 256> glyphs;
};

namespace {

FT_Library freetype = nullptr;
// Keeps a failed start from being repeated, so its message is printed once.
bool freetypeTried = false;
// The entries are held by pointer because OpenFont hands out raw FontFace pointers, which must
// stay valid when the vector grows.
std::vector<std::unique_ptr<FontFace>> loadedFaces;

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 have where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

enum class Family : uint8_t { Serif, Sans, Mono };

Family FamilyFor(std::string_view faceName) {
  // Matches on parts of the name, serif first. "MS Serif" is Serif, but "MS Sans Serif" also
  // contains "sans", so it falls through to Sans, as does an unknown name.
  const std::string name = Lower(faceName);
  if (name.find("times") != std::string::npos || name.find("roman") != std::string::npos ||
      (name.find("serif") != std::string::npos && name.find("sans") == std::string::npos)) {
    return Family::Serif;
  }
  if (name.find("courier") != std::string::npos || name.find("fixed") != std::string::npos) {
    return Family::Mono;
  }
  return Family::Sans;
}

// The families that stand in for a face, best first: Liberation's metric-compatible faces, then
// DejaVu, then whatever the machine offers for the generic family.
std::vector<std::string> FamiliesFor(Family family) {
  switch (family) {
    case Family::Serif:
      return {"Liberation Serif", "DejaVu Serif", "serif"};
    case Family::Mono:
      return {"Liberation Mono", "DejaVu Sans Mono", "monospace"};
    case Family::Sans:
      break;
  }
  return {"Liberation Sans", "DejaVu Sans", "sans-serif"};
}

// A face that cannot be found draws nothing (its metrics stay sensible) and says why.
FT_Face OpenFaceFile(std::string_view faceName, Family family, bool bold, bool italic) {
  if (!freetypeTried) {
    freetypeTried = true;
    if (FT_Init_FreeType(&freetype) != 0) {
      freetype = nullptr;
      std::fprintf(stderr, "win16: FreeType could not start: text is not drawn\n");
    }
  }
  if (freetype == nullptr) return nullptr;
  const FontFileMatch match = FindFontFile(FamiliesFor(family), bold, italic);
  if (match.file.empty()) {
    // The name is printed with an explicit length because a string_view need not end in a zero
    // byte.
    std::fprintf(stderr, "win16: no font for \"%.*s\": %s\n", static_cast<int>(faceName.size()),
                 faceName.data(), match.error.c_str());
    return nullptr;
  }
  FT_Face face = nullptr;
  // The index picks one face out of a file that may hold several.
  if (FT_New_Face(freetype, match.file.c_str(), match.index, &face) != 0) {
    std::fprintf(stderr, "win16: no font for \"%.*s\": FreeType cannot read %s\n",
                 static_cast<int>(faceName.size()), faceName.data(), match.file.c_str());
    return nullptr;
  }
  return face;
}

// Windows sizes a font by its cell (positive height) or by its em (negative height); the cell is
// the OS/2 table's Windows ascent plus descent.
void SizeFace(FontFace& f) {
  int height = f.requestedHeight;
  // A height of zero becomes a 13-pixel cell. requestedHeight itself stays zero, since it is part
  // of the cache key.
  if (height == 0) height = 13;
  FontMetrics& m = f.metrics;
  if (f.ft == nullptr) {
    // Without a font the measures are plain fractions of the height: 16 gives ascent 12, descent
    // 4, average width 8 and maximum width 16.
    m.height = std::abs(height);
    m.ascent = m.height * 4 / 5;
    m.descent = m.height - m.ascent;
    m.aveCharWidth = std::max(1, m.height / 2);
    m.maxCharWidth = m.height;
    return;
  }
  const double upem = f.ft->units_per_EM > 0 ? f.ft->units_per_EM : 2048;
  // FreeType gives the descender as a negative number below the baseline; it is negated so both
  // values are positive distances. They serve when the font has no OS/2 table.
  double winAscent = f.ft->ascender, winDescent = -f.ft->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f.ft, FT_SFNT_OS2)); os2 != nullptr) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  // With 2048 units per em, ascent 1854 and descent 434, a cell of 16 gives 16 * 2048 / 2288 =
  // 14.3, so 14 pixels per em. A negative height is the em size already.
  double ppem = height > 0 ? height * upem / (winAscent + winDescent) : -height;
  const int pixels = std::max(1, static_cast<int>(std::lround(ppem)));
  FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixels));
  // Rounds up, but only once the excess passes a quarter of a pixel: 12.2 stays 12, while 12.67
  // becomes 13.
  m.ascent = static_cast<int>(std::ceil(winAscent * pixels / upem - 0.25));
  m.descent = static_cast<int>(std::ceil(winDescent * pixels / upem - 0.25));
  m.height = height > 0 ? height : m.ascent + m.descent;
  // For a cell height the descent takes what the ascent leaves, so the two add up to exactly the
  // height asked for: 16 with ascent 13 leaves 3.
  if (height > 0) m.descent = m.height - m.ascent;
  m.internalLeading = std::max(0, m.height - pixels);
}

// Renders a character on first use and returns the cached entry afterwards. The face must already
// have its pixel size from SizeFace, because a cached glyph is not rendered again.
Glyph& GlyphOf(FontFace& f, unsigned char c) {
  Glyph& g = f.glyphs[c];
  if (g.loaded) return g;
  g.loaded = true;
  if (f.ft == nullptr) {
    g.advance = f.metrics.aveCharWidth;
    return g;
  }
  // Texts are in the Windows character set; the font is indexed by Unicode.
  const FT_UInt index = FT_Get_Char_Index(f.ft, WindowsCharToUnicode(c));
  const FT_Int32 flags =
      f.smooth ? FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL : FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(f.ft, index, flags) != 0) {
    g.advance = f.metrics.aveCharWidth;
    return g;
  }
  FT_GlyphSlot slot = f.ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
    FT_Render_Glyph(slot, f.smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO);
  }
  // The bitmap belongs to the face's single glyph slot and is overwritten by the next load, so its
  // pixels are copied out below.
  const FT_Bitmap& bm = slot->bitmap;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // Advances come in 64ths of a pixel; adding 32 rounds to the nearest: 422 becomes 454 >> 6 = 7.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
  for (int y = 0; y < g.rows; ++y) {
    // The pitch is the byte distance between rows. It can exceed the width because of padding and
    // can be negative, hence the signed arithmetic.
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      uint8_t value = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // One-bit rows hold eight pixels a byte, leftmost in the highest bit: x = 10 tests 0x20 in
        // byte 1. Widening to 0 or 255 lets DrawTextRun treat both kinds alike.
        value = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        value = row[x];
      }
      g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] =
          value;
    }
  }
  return g;
}

// The average width as Windows takes it for dialog units: the letters a-z and A-Z.
int AverageWidth(FontFace& f) {
  int total = 0;
  for (char c = 'a'; c <= 'z'; ++c) total += GlyphOf(f, static_cast<unsigned char>(c)).advance;
  for (char c = 'A'; c <= 'Z'; ++c) total += GlyphOf(f, static_cast<unsigned char>(c)).advance;
  // Dividing by 26 gives twice the average of the 52 letters; adding one and halving rounds it. A
  // total of 290 gives 11, then 6.
  return (total / 26 + 1) / 2;
}

}  // namespace

FontFace* OpenFont(std::string_view faceName, int height, int weight, bool italic, bool smooth) {
  // The name is compared exactly, so two spellings that differ in case get separate entries.
  for (auto& f : loadedFaces) {
    if (f->faceName == faceName && f->requestedHeight == height && f->weight == weight &&
        f->italic == italic && f->smooth == smooth) {
      return f.get();
    }
  }
  auto f = std::make_unique<FontFace>();
  f->faceName = std::string(faceName);
  f->requestedHeight = height;
  f->weight = weight;
  f->italic = italic;
  f->smooth = smooth;
  // Weights from 600 up ask for a bold face; all lighter ones share the regular one.
  f->ft = OpenFaceFile(faceName, FamilyFor(faceName), weight >= 600, italic);
  // Must come before the widths are measured, since measuring renders the glyphs at the current
  // size.
  SizeFace(*f);
  if (f->ft != nullptr) {
    f->metrics.aveCharWidth = std::max(1, AverageWidth(*f));
    int widest = 0;
    for (int c = 32; c < 127; ++c)
      widest = std::max(widest, GlyphOf(*f, static_cast<unsigned char>(c)).advance);
    f->metrics.maxCharWidth = widest;
  }
  // The log name carries no spaces: "MS Sans Serif" becomes "MS_Sans_Serif".
  for (char c : faceName) f->logName += c == ' ' ? '_' : c;
  if (f->logName.empty()) f->logName = "System";
  loadedFaces.push_back(std::move(f));
  return loadedFaces.back().get();
}

const FontMetrics& MetricsOf(const FontFace* face) {
  return face->metrics;
}

std::string_view LogNameOf(const FontFace* face) {
  return face->logName;
}

// Adds the same rounded advances that move the pen in DrawTextRun, so measured and drawn widths
// agree.
int TextWidth(FontFace* face, std::string_view text) {
  int width = 0;
  for (char c : text) width += GlyphOf(*face, static_cast<unsigned char>(c)).advance;
  return width;
}

void DrawTextRun(FontFace* face, int x, int y, std::string_view text, uint32_t rgb,
                 const Region& clip) {
  // x and y are the top left of the text cell in screen coordinates, and the clip is in screen
  // coordinates too; callers add the window's origin first.
  uint32_t* fb = host::Framebuffer();
  const int baseline = y + face->metrics.ascent;
  int penX = x;
  for (char ch : text) {
    const Glyph& g = GlyphOf(*face, static_cast<unsigned char>(ch));
    for (int gy = 0; gy < g.rows; ++gy) {
      const int sy = baseline - g.top + gy;
      if (sy < 0 || sy >= host::kScreenHeight) continue;
      for (int gx = 0; gx < g.width; ++gx) {
        const uint8_t a = g.coverage[static_cast<size_t>(gy) * static_cast<size_t>(g.width) +
                                     static_cast<size_t>(gx)];
        if (a == 0) continue;
        const int sx = penX + g.left + gx;
        if (sx < 0 || sx >= host::kScreenWidth || !RegionContains(clip, sx, sy)) continue;
        uint32_t& dst = fb[sy * host::kScreenWidth + sx];
        if (a == 255) {
          dst = rgb;
        } else {
          // Blends one colour channel by coverage, with 127 added for rounding: 255 over 0 at
          // coverage 128 gives 128. Each channel is masked out first so none spills into its
          // neighbour.
          auto mix = [a](uint32_t fg, uint32_t bg, int shift) {
            const uint32_t f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
            return ((f * a + b * (255u - a) + 127u) / 255u) << shift;
          };
          dst = mix(rgb, dst, 16) | mix(rgb, dst, 8) | mix(rgb, dst, 0);
        }
      }
    }
    // The pen moves on even when the glyph has no pixels, as with a space.
    penX += g.advance;
  }
  MarkScreenChanged();
}

// "MS Sans Serif" 8 points at 96 dots per inch: an em of 11 pixels.
FontFace* DialogFont() {
  return OpenFont("MS Sans Serif", -11, FW_NORMAL, false, false);
}

// The bold system font of captions and message boxes, a 16-pixel cell.
FontFace* SystemFont() {
  return OpenFont("System", 16, FW_BOLD, false, false);
}
