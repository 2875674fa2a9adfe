/*
 * Turns rectangles of the 640x480 source into pixels of a target buffer, in the target's own
 * format and scale. PictureRect chooses where the picture sits, FillBars blackens what lies around
 * it, and SoftPicture::Draw must be given that same rectangle. Draw clips the area, then takes one
 * of two paths: DrawWhole repeats pixels for exact whole factors, and DrawSmooth blends through
 * the tables PrepareTaps builds. The row buffers and tables live in the SoftPicture object and are
 * reused from call to call, so one object must not draw on two threads at once.
 */
#include "host/sdl/soft_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace host::sdl {
namespace {

// Blend weights are in 1/256ths; the shift by 8 in Blend relies on this value.
constexpr int kWeightOne = 256;

// Each channel loses its low bits, then moves into place. With losses 3, 2, 3 and shifts 11, 5, 0,
// 0xFF8040 becomes 31, 32 and 8, packed as 0xFC08.
uint32_t Convert(uint32_t rgb, const PixelFormat& format) {
  const uint32_t red = (rgb >> 16) & 0xFFu;
  const uint32_t green = (rgb >> 8) & 0xFFu;
  const uint32_t blue = rgb & 0xFFu;
  return ((red >> format.redLoss) << format.redShift) |
         ((green >> format.greenLoss) << format.greenShift) |
         ((blue >> format.blueLoss) << format.blueShift) | format.alpha;
}

// True when a source pixel needs no channel moved, only alpha or-ed in. Alpha is not tested, so
// callers must still add it.
bool IsPlain(const PixelFormat& format) {
  return format.bytesPerPixel == 4 && format.redShift == 16 && format.greenShift == 8 &&
         format.blueShift == 0 && format.redLoss == 0 && format.greenLoss == 0 &&
         format.blueLoss == 0;
}

// The pixel's bytes as the window system reads them: the value in the machine's byte order.
void Store(uint8_t* at, uint32_t value, int bytesPerPixel) {
  // Copied with memcpy because the address need not be aligned for the wider type.
  if (bytesPerPixel == 4) {
    std::memcpy(at, &value, 4);
  } else if (bytesPerPixel == 2) {
    const auto half = static_cast<uint16_t>(value);
    std::memcpy(at, &half, 2);
  } else {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
  }
}

// n pixels of the source into 32-bit values of the target's format.
void ConvertRow(const uint32_t* source, int n, const PixelFormat& format, uint32_t* out) {
  if (IsPlain(format)) {
    for (int i = 0; i < n; ++i) out[i] = (source[i] & 0x00FFFFFFu) | format.alpha;
    return;
  }
  // The picture holds few colours: runs of one are converted once.
  uint32_t lastIn = ~source[0];
  // Never used as it stands: lastIn starts as the complement of the first pixel, so that pixel
  // always differs and is converted. This reads source[0], so n must be at least 1.
  uint32_t lastOut = 0;
  for (int i = 0; i < n; ++i) {
    if (source[i] != lastIn) {
      lastIn = source[i];
      lastOut = Convert(lastIn, format);
    }
    out[i] = lastOut;
  }
}

// Mixes two 0x00RRGGBB pixels. Red and blue share one multiplication because eight free bits lie
// above each, and the weights sum to 256, so no product spills into its neighbour. Blue 0 and 255
// at weight 128 give 255 * 128 >> 8 = 127.
uint32_t Blend(uint32_t a, uint32_t b, int weightB) {
  if (weightB == 0 || a == b) return a;
  const auto weightA = static_cast<uint32_t>(kWeightOne - weightB);
  const auto weight = static_cast<uint32_t>(weightB);
  const uint32_t redBlue =
      (((a & 0xFF00FFu) * weightA + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
  const uint32_t green = (((a & 0x00FF00u) * weightA + (b & 0x00FF00u) * weight) >> 8) & 0x00FF00u;
  return redBlue | green;
}

bool Inside(const PixelRect& rect, const Target& target) {
  return rect.x >= 0 && rect.y >= 0 && rect.w > 0 && rect.h > 0 &&
         rect.x + rect.w <= target.width && rect.y + rect.h <= target.height;
}

}  // namespace

// An output of 1920x1080 has a fit of 2.25: Whole gives 1280x960 at (320, 60), Fill gives
// 1440x1080 at (240, 0). Below a fit of 1 both modes shrink alike, and a side never drops under
// one pixel.
PixelRect PictureRect(int outW, int outH, ScaleMode mode) {
  const double fit =
      std::min(static_cast<double>(outW) / kScreenWidth, static_cast<double>(outH) / kScreenHeight);
  const int factor = static_cast<int>(fit);
  PixelRect rect;
  if (factor >= 1 && mode == ScaleMode::Whole) {
    rect.w = kScreenWidth * factor;
    rect.h = kScreenHeight * factor;
  } else {
    rect.w = std::max(1, static_cast<int>(kScreenWidth * fit));
    rect.h = std::max(1, static_cast<int>(kScreenHeight * fit));
  }
  rect.x = (outW - rect.w) / 2;
  rect.y = (outH - rect.h) / 2;
  return rect;
}

void FillBars(const PixelRect& picture, Target& target) {
  // Black goes through Convert too, since it must carry the format's alpha.
  const uint32_t black = Convert(0, target.format);
  const int bytes = target.format.bytesPerPixel;
  for (int y = 0; y < target.height; ++y) {
    uint8_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    const bool across = y < picture.y || y >= picture.y + picture.h;
    // Rows above or below the picture are filled by the first loop alone. The clamps keep both
    // loops within the row even if the picture reaches past the target.
    const int left = across ? target.width : std::clamp(picture.x, 0, target.width);
    const int right = across ? target.width : std::clamp(picture.x + picture.w, 0, target.width);
    for (int x = 0; x < left; ++x) Store(row + x * bytes, black, bytes);
    for (int x = right; x < target.width; ++x) Store(row + x * bytes, black, bytes);
  }
}

PixelRect SoftPicture::Draw(const uint32_t* source, PixelRect area, const PixelRect& picture,
                            Target& target) {
  const int x0 = std::max(area.x, 0);
  const int y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, kScreenWidth);
  const int y1 = std::min(area.y + area.h, kScreenHeight);
  // A target that no longer matches the picture's place (a resize not yet seen) is left alone.
  if (x0 >= x1 || y0 >= y1 || !Inside(picture, target)) return {};
  area = {x0, y0, x1 - x0, y1 - y0};
  // The division rounds down, so multiplying back tells whether the scale is exact: 1280x960
  // passes with 2, while 1440x1080 also gives 2 but fails and is smoothed.
  const int factor = picture.w / kScreenWidth;
  if (factor >= 1 && picture.w == kScreenWidth * factor && picture.h == kScreenHeight * factor) {
    DrawWhole(source, area, picture, factor, target);
    return {picture.x + area.x * factor, picture.y + area.y * factor, area.w * factor,
            area.h * factor};
  }
  return DrawSmooth(source, area, picture, target);
}

void SoftPicture::DrawWhole(const uint32_t* source, PixelRect area, const PixelRect& picture,
                            int factor, Target& target) {
  line.resize(static_cast<size_t>(kScreenWidth));
  const int bytes = target.format.bytesPerPixel;
  // Only the drawn bytes are copied to the repeated rows, not the whole pitch, so pixels beside
  // the area stay untouched.
  const size_t rowBytes = static_cast<size_t>(area.w) * factor * bytes;
  for (int y = area.y; y < area.y + area.h; ++y) {
    ConvertRow(source + y * kScreenWidth + area.x, area.w, target.format, line.data());
    uint8_t* first = target.pixels +
                     static_cast<std::ptrdiff_t>(picture.y + y * factor) * target.pitch +
                     static_cast<std::ptrdiff_t>(picture.x + area.x * factor) * bytes;
    if (bytes == 4) {
      auto* out = reinterpret_cast<uint32_t*>(first);
      if (factor == 1) {
        std::memcpy(out, line.data(), rowBytes);
      } else {
        for (int i = 0; i < area.w; ++i) {
          const uint32_t value = line[i];
          for (int k = 0; k < factor; ++k) *out++ = value;
        }
      }
    } else {
      uint8_t* out = first;
      for (int i = 0; i < area.w; ++i) {
        for (int k = 0; k < factor; ++k, out += bytes) Store(out, line[i], bytes);
      }
    }
    for (int k = 1; k < factor; ++k) std::memcpy(first + k * target.pitch, first, rowBytes);
  }
}

// Each target column (and row) of the picture samples the source enlarged by the smallest whole
// factor at or above the fit at the column's centre, between the two nearest enlarged pixels:
// what a GPU's linear filter does on that enlargement.
void SoftPicture::PrepareTaps(const PixelRect& picture) {
  // The tables depend on the picture's size alone; its position is added when drawing, so a move
  // needs no rebuild.
  if (picture.w == tapsW && picture.h == tapsH) return;
  tapsW = picture.w;
  tapsH = picture.h;
  const int factor = std::max(1, (picture.w + kScreenWidth - 1) / kScreenWidth);
  // For 1440 columns from 640 the factor is 3, so 1920 enlarged pixels. Column 2 lands at 853 -
  // 128 = 725, which is enlarged pixel 2 plus 213/256; pixels 2 and 3 belong to source pixels 0
  // and 1, so the tap is 0, 1, weight 213. Columns 0 and 1 fall wholly within source pixel 0 and
  // get weight 0.
  auto make = [factor](int size, int sourceSize, std::vector<Tap>& taps) {
    taps.resize(static_cast<size_t>(size));
    const int64_t enlarged = static_cast<int64_t>(sourceSize) * factor;
    for (int i = 0; i < size; ++i) {
      // The centre of target pixel i in enlarged pixels, in 1/256ths, less half a pixel.
      const int64_t at = (2 * i + 1) * enlarged * kWeightOne / (2 * int64_t{size}) - kWeightOne / 2;
      const int64_t left = at < 0 ? 0 : at / kWeightOne;
      const int64_t right = std::min(left + 1, enlarged - 1);
      Tap tap;
      tap.first = static_cast<int>(left / factor);
      tap.second = static_cast<int>(right / factor);
      tap.weight = at < 0 || tap.first == tap.second ? 0 : static_cast<int>(at - left * kWeightOne);
      taps[static_cast<size_t>(i)] = tap;
    }
  };
  make(picture.w, kScreenWidth, columns);
  make(picture.h, kScreenHeight, rows);
}

PixelRect SoftPicture::DrawSmooth(const uint32_t* source, PixelRect area, const PixelRect& picture,
                                  Target& target) {
  PrepareTaps(picture);
  // The target's columns and rows that read any source pixel of area.
  auto span = [](const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
    first = -1;
    last = -1;
    for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
      const Tap& tap = taps[static_cast<size_t>(i)];
      // Testing second against the start and first against the end also catches pixels that merely
      // blend with the area's edge. Those read source pixels outside the area, so the source must
      // be valid there too.
      if (tap.second >= from && tap.first < to) {
        if (first < 0) first = i;
        last = i;
      }
    }
  };
  int cx0 = 0;
  int cx1 = 0;
  int cy0 = 0;
  int cy1 = 0;
  span(columns, area.x, area.x + area.w, cx0, cx1);
  span(rows, area.y, area.y + area.h, cy0, cy1);
  // A strong reduction can skip source pixels. At 64 columns, column 0 reads 4 and 5 and column 1
  // reads 14 and 15, so an area covering only source column 8 changes nothing.
  if (cx0 < 0 || cy0 < 0) return {};
  const int width = cx1 - cx0 + 1;
  line.resize(static_cast<size_t>(width));
  upper.resize(static_cast<size_t>(width));
  lower.resize(static_cast<size_t>(width));
  // No row is held yet. This must start afresh on each call, as the source and the span of columns
  // may differ from last time.
  int upperRow = -1;
  int lowerRow = -1;
  // Blends one source row horizontally, still as 0x00RRGGBB; conversion waits until after the
  // vertical blend, which needs full 8-bit channels.
  auto across = [&](int sourceRow, std::vector<uint32_t>& out) {
    const uint32_t* row = source + sourceRow * kScreenWidth;
    for (int i = 0; i < width; ++i) {
      const Tap& tap = columns[static_cast<size_t>(cx0) + static_cast<size_t>(i)];
      out[static_cast<size_t>(i)] = Blend(row[tap.first], row[tap.second], tap.weight);
    }
  };
  const int bytes = target.format.bytesPerPixel;
  for (int y = cy0; y <= cy1; ++y) {
    const Tap& tap = rows[static_cast<size_t>(y)];
    if (tap.first != upperRow) {
      // Going down, the row that was second often becomes first; swapping buffers and row numbers
      // together saves blending it again.
      if (tap.first == lowerRow) {
        std::swap(upper, lower);
        std::swap(upperRow, lowerRow);
      } else {
        across(tap.first, upper);
        upperRow = tap.first;
      }
    }
    // With weight 0 the upper row is the result, and the lower one is not even computed.
    const uint32_t* blended = upper.data();
    if (tap.weight != 0) {
      if (tap.second != lowerRow) {
        across(tap.second, lower);
        lowerRow = tap.second;
      }
      for (int i = 0; i < width; ++i) {
        line[static_cast<size_t>(i)] =
            Blend(upper[static_cast<size_t>(i)], lower[static_cast<size_t>(i)], tap.weight);
      }
      blended = line.data();
    }
    uint8_t* out = target.pixels + static_cast<std::ptrdiff_t>(picture.y + y) * target.pitch +
                   static_cast<std::ptrdiff_t>(picture.x + cx0) * bytes;
    if (IsPlain(target.format)) {
      auto* pixels = reinterpret_cast<uint32_t*>(out);
      for (int i = 0; i < width; ++i) pixels[i] = blended[i] | target.format.alpha;
    } else {
      for (int i = 0; i < width; ++i, out += bytes) {
        Store(out, Convert(blended[i], target.format), bytes);
      }
    }
  }
  // Can be wider than the scaled area, as it includes the blended edge pixels.
  return {picture.x + cx0, picture.y + cy0, width, cy1 - cy0 + 1};
}

}  // namespace host::sdl
