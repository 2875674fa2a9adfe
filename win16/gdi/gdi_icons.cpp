// Icons and cursors: the program's icon resources and the stock message-box icons, 32x32.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/host.h"
#include "win16/gdi/private/gdi_internal.h"
#include "win16/include/resource.h"
#include "win16/private/module_reset.h"

namespace {

// The 16-colour palette of Windows icons, indexed by the hex digit of an icon picture.
constexpr uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Minus one means "not a digit", which IconFromTemplate takes as a transparent pixel.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Palette order above is Windows' (0 black, 1 maroon, 4 navy, 9 red, C blue ...).
constexpr uint32_t kRed = kPalette[9], kBlue = kPalette[12], kYellow = kPalette[11];

// Borrows CreateSolidBrush to get a record registered as live. Being marked stock, the icon
// survives DeleteObject, which reports success and keeps it.
HICON NewIcon() {
  HICON icon = CreateSolidBrush(0);  // a fresh, live record; its kind is set below
  icon->kind = GdiKind::Icon;
  icon->stock = true;
  icon->width = 32;
  icon->height = 32;
  // Zero in the top byte means transparent, so a new icon is wholly see-through until Put writes
  // to it.
  icon->argb.assign(32 * 32, 0);
  return icon;
}

// Pixels outside the icon are dropped, so shapes and stamps may run over the edge. The top byte is
// set to 0xFF, which tells an opaque black pixel from an untouched one.
void Put(HICON icon, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= icon->width || y >= icon->height) return;
  icon->argb[static_cast<size_t>(y) * icon->width + x] = 0xFF000000u | rgb;
}

// A filled disc with a black rim.
void Disc(HICON icon, double cx, double cy, double radius, uint32_t fill) {
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Measured from the pixel's centre, hence the half. With radius 13, distances up to 12 are
      // filled and those from 12 to 13 form the rim.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= radius - 1.0)
        Put(icon, x, y, fill);
      else if (d <= radius)
        Put(icon, x, y, kRgbBlack);
    }
  }
}

// A small picture in characters: '#' the colour given, 'o' black, anything else left alone.
void Stamp(HICON icon, int x0, int y0, const std::vector<std::string>& rows, uint32_t rgb) {
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') Put(icon, x0 + static_cast<int>(x), y0 + static_cast<int>(y), rgb);
      if (rows[y][x] == 'o')
        Put(icon, x0 + static_cast<int>(x), y0 + static_cast<int>(y), kRgbBlack);
    }
  }
}

// A speech bubble: a white disc with a tail down to the lower left.
void Bubble(HICON icon) {
  // The order matters: the outlined tail goes first, the disc then covers its upper end, and the
  // last stamp opens the disc's rim in white so that tail and bubble join.
  Stamp(icon, 5, 22,
        {"     ooo", "    o##o", "   o##o ", "  o##o  ", " o##o   ", "o##o    ", "ooo     "},
        kRgbWhite);
  Disc(icon, 16.0, 13.5, 13.0, kRgbWhite);
  Stamp(icon, 6, 22, {"    ##", "   ##", "  ##", " ##"}, kRgbWhite);
}

// The stop sign: a red octagon inside a white ring and a black rim, "STOP" across it.
HICON MakeStop() {
  HICON icon = NewIcon();
  // The octagon fills pixels 1 to 30 each way; the cut is how far along the edges each corner is
  // taken off. At (1, 1) the corner term is 0 + 0 - 9, so that pixel stays transparent.
  constexpr int kLow = 1, kHigh = 30, kCut = 9;
  for (int y = kLow; y <= kHigh; ++y) {
    for (int x = kLow; x <= kHigh; ++x) {
      // How far inside each of the eight sides the pixel lies; the nearest side decides.
      const int depth =
          std::min({x - kLow, kHigh - x, y - kLow, kHigh - y, (x - kLow) + (y - kLow) - kCut,
                    (kHigh - x) + (y - kLow) - kCut, (x - kLow) + (kHigh - y) - kCut,
                    (kHigh - x) + (kHigh - y) - kCut});
      if (depth < 0) continue;
      // Depth counts inwards from the edge. Along row 10, x = 1 has depth 0 and is black, x = 2 is
      // white, and from x = 3 the red begins.
      Put(icon, x, y, depth == 0 ? kRgbBlack : depth == 1 ? kRgbWhite : kRed);
    }
  }
  Stamp(icon, 5, 12,
        {" ###  #####  ###  #### ", "#   #   #   #   # #   #", "#       #   #   # #   #",
         " ###    #   #   # #### ", "    #   #   #   # #    ", "#   #   #   #   # #    ",
         " ###    #    ###  #    "},
        kRgbWhite);
  return icon;
}

HICON MakeQuestion() {
  HICON icon = NewIcon();
  Bubble(icon);
  // Stamped after the bubble, whose white fill would otherwise cover it.
  Stamp(icon, 11, 4,
        {"  ######  ", " ######## ", "###    ###", "###    ###", "      ### ", "     ###  ",
         "    ###   ", "    ###   ", "    ###   ", "          ", "    ###   ", "    ###   ",
         "    ###   "},
        kBlue);
  return icon;
}

HICON MakeExclamation() {
  HICON icon = NewIcon();
  for (int y = 2; y < 30; ++y) {
    // Half the triangle's width at this row, from 0 at the tip (y = 2) to 14.5 at the base (y =
    // 29).
    const double half = (y - 2) * 14.5 / 27.0;
    for (int x = 0; x < 32; ++x) {
      const double dx = std::fabs(x + 0.5 - 16.0);
      // The yellow stops 1.2 short of the edge and the black runs 0.2 past it. At y = 16 half is
      // 7.5, so yellow covers the 12 middle pixels with two black ones on either side.
      if (dx <= half - 1.2 && y < 29)
        Put(icon, x, y, kYellow);
      else if (dx <= half + 0.2)
        Put(icon, x, y, kRgbBlack);
    }
  }
  for (int x = 2; x < 30; ++x) Put(icon, x, 29, kRgbBlack);
  Stamp(icon, 14, 9,
        {"####", "####", "####", "####", "####", " ## ", " ## ", " ## ", " ## ", "    ", " ## ",
         "####", " ## "},
        kRgbBlack);
  return icon;
}

HICON MakeInformation() {
  HICON icon = NewIcon();
  Bubble(icon);
  Stamp(icon, 12, 4,
        {"   ###  ", "   ###  ", "   ###  ", "        ", " #####  ", "   ###  ", "   ###  ",
         "   ###  ", "   ###  ", "   ###  ", "   ###  ", " #######"},
        kBlue);
  return icon;
}

HICON MakeApplication() {
  HICON icon = NewIcon();
  for (int y = 3; y < 29; ++y) {
    for (int x = 2; x < 30; ++x) {
      // A window in outline: the line at y = 8 parts the caption, rows 4 to 7, from the white
      // body. The edge test comes first, so the frame also runs down both sides of the caption.
      const bool edge = x == 2 || x == 29 || y == 3 || y == 28 || y == 8;
      Put(icon, x, y, edge ? kRgbBlack : y < 8 ? kRgbCaption : kRgbWhite);
    }
  }
  return icon;
}

HICON IconFromTemplate(const IconTemplate& t) {
  HICON icon = NewIcon();
  // The size and the pixel store are replaced before drawing, because Put checks against the
  // icon's own width and height.
  icon->width = t.width;
  icon->height = t.height;
  icon->argb.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height), 0);
  int x = 0, y = 0;
  // A newline starts the next row and any other character takes one column. "0.F" gives black,
  // transparent, white. Short rows leave the rest transparent, and surplus characters are dropped
  // by Put.
  for (char c : t.pixels) {
    if (c == '\n') {
      x = 0;
      ++y;
      continue;
    }
    const int v = HexValue(c);
    if (v >= 0) Put(icon, x, y, kPalette[v]);
    ++x;
  }
  return icon;
}

// The zlib stream of data in stored (uncompressed) blocks: a 32x32 icon is 4 KB, and a PNG needs
// no more than a valid stream.
std::string StoredZlib(const std::string& data) {
  // The two header bytes of a zlib stream: deflate with a 32 KB window. Read as one number,
  // 0x7801, they must divide by 31, so neither can be changed alone.
  std::string out = "\x78\x01";
  size_t done = 0;
  // Runs at least once, so empty data still yields the final block that a stream must have.
  do {
    // A stored block has a 16-bit length, so longer data is split at 65535 bytes.
    const size_t n = std::min<size_t>(data.size() - done, 65535);
    const bool last = done + n == data.size();
    // Bit 0 marks the last block and the two type bits are zero for "stored"; the rest of the byte
    // is padding.
    out += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, followed by its complement as a check. A 32x32 icon has 32 *
    // (1 + 128) = 4128 bytes, written 20 10 and then DF EF.
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out.append(data, done, n);
    done += n;
  } while (done < data.size());
  // Adler-32 over the uncompressed data. Unlike the block lengths, it is written high byte first.
  uint32_t a = 1, b = 0;
  for (char c : data) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = (b << 16) | a;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  return out;
}

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uint8_t>(c);
    // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is applied
    // only when the bit shifted out was set.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum also covers the four-letter type.
  AppendBigEndian(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type) + data;
  png += body;
  AppendBigEndian(png, Crc32(body));
}

// Made on first use, as GDI objects (ResetGdiObjects deletes them).
HICON stockIcons[5] = {};
// Keyed by the template's address, so loading the same resource again returns the same icon.
std::vector<std::pair<const IconTemplate*, HICON>> loadedIcons;
HCURSOR arrowCursor = nullptr;

}  // namespace

// Forgets the handles without freeing them. It belongs with ResetGdiObjects: once that has
// destroyed the records, these caches would hand out dead pointers.
void ResetIcons() {
  std::fill(std::begin(stockIcons), std::end(stockIcons), nullptr);
  loadedIcons.clear();
  arrowCursor = nullptr;
}

HICON StockIcon(LPCSTR name) {
  HICON* stock = stockIcons;
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  // A stock icon is named by a number carried in the pointer itself. A real string, or a number
  // outside the five, gives null.
  if (!IS_INTRESOURCE(name) || id < 32512 || id > 32516) return nullptr;
  // The numbers run without gaps, so 32515 lands in slot 3. Each icon is drawn once and then
  // shared.
  HICON& slot = stock[id - 32512];
  if (slot == nullptr) {
    switch (id) {
      case 32513:
        slot = MakeStop();
        break;
      case 32514:
        slot = MakeQuestion();
        break;
      case 32515:
        slot = MakeExclamation();
        break;
      case 32516:
        slot = MakeInformation();
        break;
      default:
        slot = MakeApplication();
        break;
    }
  }
  return slot;
}

HICON IconFromPicture(std::string_view rows, int width, int height) {
  HICON icon = IconFromTemplate(
      IconTemplate{0, {}, static_cast<int16_t>(width), static_cast<int16_t>(height), rows});
  // NewIcon marks every icon as stock, and DeleteObject keeps those; clearing the mark is what
  // lets this one be freed.
  icon->stock = false;  // the caller's, for DestroyIcon
  return icon;
}

// For a shared icon this returns TRUE and leaves it in place, so a program may destroy what it
// loaded without harming later loads.
BOOL DestroyIcon(HICON icon) {
  if (!IsLiveGdiObject(icon) || icon->kind != GdiKind::Icon) return FALSE;
  return DeleteObject(icon);
}

// Writes the icon as a complete PNG. When it returns false, png is left as it was.
bool IconPngBytes(HICON icon, std::string& png) {
  if (!IsLiveGdiObject(icon) || icon->kind != GdiKind::Icon || icon->width <= 0 ||
      icon->height <= 0) {
    return false;
  }
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(icon->width));
  AppendBigEndian(header, static_cast<uint32_t>(icon->height));
  // The length is given because the text contains zero bytes; without it the string would end
  // after two.
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string rows;
  for (int y = 0; y < icon->height; ++y) {
    rows += '\0';  // the row's filter: none
    for (int x = 0; x < icon->width; ++x) {
      const uint32_t p = icon->argb[static_cast<size_t>(y) * icon->width + x];
      // The icon keeps alpha in the top byte, but PNG wants red, green, blue and then alpha, so
      // alpha goes last.
      rows += static_cast<char>((p >> 16) & 0xFF);
      rows += static_cast<char>((p >> 8) & 0xFF);
      rows += static_cast<char>(p & 0xFF);
      rows += static_cast<char>(p >> 24);
    }
  }
  png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", StoredZlib(rows));
  AppendChunk(png, "IEND", {});
  return true;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  // A null instance asks for the system's own icons; otherwise the program's resources are
  // searched first.
  if (instance == nullptr) return StockIcon(name);
  return LoadResourceIcon(name);
}

HICON LoadResourceIcon(LPCSTR name) {
  const IconTemplate* t = FindIconTemplate(name);
  // A name without a resource still gets a stock icon if it is one of the five numbers, and null
  // otherwise.
  if (t == nullptr) return StockIcon(name);
  for (auto& [tp, icon] : loadedIcons) {
    if (tp == t) return icon;
  }
  HICON icon = IconFromTemplate(*t);
  loadedIcons.emplace_back(t, icon);
  return icon;
}

// The arrow is the only pointer the host draws; every cursor is that one.
HCURSOR LoadCursor(HINSTANCE /*instance*/, LPCSTR /*name*/) {
  HCURSOR& arrow = arrowCursor;
  if (arrow == nullptr) {
    // Made the same way as an icon record. The stock mark keeps DeleteObject from freeing the one
    // pointer that all callers share.
    arrow = CreateSolidBrush(0);
    arrow->kind = GdiKind::Cursor;
    arrow->stock = true;
  }
  return arrow;
}

// Takes screen coordinates and a clip in the same terms; DrawIcon adds the context's origin first.
// Pixels are either skipped or copied whole, without blending, and the alpha byte is stripped
// before it reaches the picture.
void DrawIconAt(HICON icon, int screenX, int screenY, const Region& clip) {
  if (!IsLiveGdiObject(icon) || icon->kind != GdiKind::Icon) return;
  uint32_t* fb = host::Framebuffer();
  for (int y = 0; y < icon->height; ++y) {
    for (int x = 0; x < icon->width; ++x) {
      const uint32_t p = icon->argb[static_cast<size_t>(y) * icon->width + x];
      if ((p >> 24) == 0) continue;
      const int sx = screenX + x, sy = screenY + y;
      if (sx < 0 || sy < 0 || sx >= host::kScreenWidth || sy >= host::kScreenHeight) continue;
      if (!RegionContains(clip, sx, sy)) continue;
      fb[sy * host::kScreenWidth + sx] = p & 0xFFFFFF;
    }
  }
  MarkScreenChanged();
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  if (!IsLiveDc(hdc) || !IsLiveGdiObject(icon) || icon->kind != GdiKind::Icon) return FALSE;
  DrawIconAt(icon, x + hdc->originX, y + hdc->originY, hdc->clip);
  return TRUE;
}
