/*
 * Draws buttons in layers: a two-line bevel, a filled face, then an optional icon, caption and
 * hot-key underline. Raised buttons give DrawBevel a white light side and a dark shade side;
 * sunken frames and pressed buttons swap the two. AnimateButtonPress shows only the pressed state,
 * so its caller has to draw the raised button again.
 */
#include "game/toolkit/buttons.h"

#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "game/toolkit/icon_set.h"
#include "game/toolkit/popup.h"

namespace {

void Polyline(uint8_t colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
              int16_t y3) {
  SetColor(colour);
  MoveTo(x1, y1);
  LineTo(x2, y2);
  LineTo(x3, y3);
}

// The inset of 2 pixels on every side keeps the fill off the two bevel lines.
void FillFace(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t face) {
  SetFillStyle(SolidFill, face);
  Bar(x + 2, y + 2, x + width - 2, y + height - 2);
}

int16_t Length(std::string_view text) {
  return static_cast<int16_t>(text.size());
}

}  // namespace

void DrawBevel(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t light, uint8_t shade) {
  // The far edges are inclusive: a width of 57 at x = 0 touches columns 0 to 57.
  const int16_t r = x + width;
  const int16_t b = y + height;
  Polyline(light, r, y, x, y, x, b);
  Polyline(light, r - 1, y + 1, x + 1, y + 1, x + 1, b - 1);
  // The shade lines start one pixel further in, so the bottom left corner stays light while the
  // top right one is painted over in shade.
  Polyline(shade, x + 1, b, r, b, r, y);
  Polyline(shade, x + 2, b - 1, r - 1, b - 1, r - 1, y + 1);
}

void DrawSunkenFrame(int16_t x, int16_t y, int16_t width, int16_t height) {
  DrawBevel(x, y, width, height, DarkGray, White);
}

void DrawRaisedButton(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t face,
                      std::string_view caption, int16_t hotKey) {
  DrawBevel(x, y, width, height, White, DarkGray);
  FillFace(x, y, width, height, face);
  if (caption.empty()) return;

  SetColor(Black);
  // Centred for the 8-pixel cell of the default font.
  const int16_t tx = x + width / 2 - 4 * Length(caption);
  OutTextXY(tx, y + height / 2 - 3, caption);
  // hotKey counts caption letters from 0, so 1 in "OK" underlines the K, 8 pixels right of tx. A
  // negative value draws no underline.
  if (hotKey >= 0) Line(tx + 8 * hotKey, y + 20, tx + 8 * hotKey + 6, y + 20);
}

void DrawIconButton(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t face,
                    std::string_view caption, int16_t hotKey, int16_t icon) {
  DrawBevel(x, y, width, height, White, DarkGray);
  FillFace(x, y, width, height, face);
  // An icon number without a picture leaves the face plain.
  if (const uint8_t* picture = IconImage(icon)) PutImage(x + 7, y + 4, picture, CopyPut);
  if (caption.empty()) return;

  TextSettingsType saved;
  GetTextSettings(saved);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetColor(Black);
  // With x = 0, a width of 60 and four letters, the text starts at 30 - 8 - 4 = 18; hotKey 2 then
  // underlines from 30 to 34, at 6 pixels a letter.
  const int16_t tx = x + width / 2 - 2 * Length(caption) - 4;
  OutTextXY(tx, y + height - 13, caption);
  if (hotKey >= 0) Line(tx + 6 * hotKey, y + height - 3, tx + 6 * hotKey + 4, y + height - 3);
  SetTextStyle(saved.font, saved.direction, 1);
}

void AnimateButtonPress(int16_t x, int16_t y, int16_t width, int16_t height) {
  // The buffer is sized for the whole button although only the face inside the bevel is moved.
  const uint16_t size = ImageSize(x, y, x + width, y + height);
  void* face = GetMemOrShutDown(size);
  GetImage(x + 2, y + 2, x + width - 2, y + height - 2, face);
  PutImage(x + 3, y + 3, face, CopyPut);
  FreeMem(face, size);
  // The face, moved one pixel right and down, has covered part of the inner bevel line, so the
  // bevel must be drawn after it.
  DrawBevel(x, y, width, height, DarkGray, White);
  Delay(600);
}

void DrawText(int16_t x, int16_t y, std::string_view text) {
  OutTextXY(x, y, text);
}
