// The picture drawn in software straight into a window's own pixels: converted from 0x00RRGGBB
// to the window's pixel format and scaled on the way, one changed rectangle at a time. Knows
// nothing of SDL, so that the window and a benchmark share it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace host::sdl {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// A packed pixel format as the window system gives it: 2, 3 or 4 bytes a pixel, each channel
// shifted into place after dropping its low bits; alpha is or-ed in as it is.
struct PixelFormat {
  int bytesPerPixel = 4;
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  int redLoss = 0;
  int greenLoss = 0;
  int blueLoss = 0;
  uint32_t alpha = 0;
};

// The window's pixels: what SDL_GetWindowSurface gives, without SDL.
struct Target {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  PixelFormat format;
};

// Where the picture goes in an output of that size. Whole: the largest whole factor that fits,
// centred. Fill: the largest 4:3 rectangle that fits. An output smaller than the picture gets it
// shrunk to fit.
PixelRect PictureRect(int outW, int outH, ScaleMode mode);

class SoftPicture {
 public:
  // Draws area (in picture pixels) of the 640x480 source into target, scaled to picture (from
  // PictureRect), and gives the target's rectangle that changed (empty when none did). A
  // picture rectangle of a whole factor is enlarged pixel by pixel; any other is the source
  // enlarged by the smallest whole factor at or above the fit and smoothed from there, so only
  // the edges where enlarged pixels meet are blended.
  PixelRect Draw(const uint32_t* source, PixelRect area, const PixelRect& picture, Target& target);

 private:
  struct Tap {
    int first = 0;   // source pixel
    int second = 0;  // its neighbour on the far side, or itself
    int weight = 0;  // of second, 0..256
  };
  void PrepareTaps(const PixelRect& picture);
  void DrawWhole(const uint32_t* source, PixelRect area, const PixelRect& picture, int factor,
                 Target& target);
  PixelRect DrawSmooth(const uint32_t* source, PixelRect area, const PixelRect& picture,
                       Target& target);

  int tapsW = 0;
  int tapsH = 0;
  std::vector<Tap> columns;
  std::vector<Tap> rows;
  std::vector<uint32_t> line;  // one row converted, or two blended
  std::vector<uint32_t> upper;
  std::vector<uint32_t> lower;
};

// Black over everything of the target outside picture.
void FillBars(const PixelRect& picture, Target& target);

}  // namespace host::sdl
