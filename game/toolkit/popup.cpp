/*
 * Draws popup windows straight onto the screen and lets the user end a modal wait with a key or a
 * click. The caller's SavedArea carries the covered pixels from OpenPopup to ClosePopup, which
 * must get the same x and y to put them back in place. The modal wait shares mouseEvent and
 * currentKey with the polling loop.
 */
#include "game/toolkit/popup.h"

#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/shutdown.h"

void OpenPopup(int16_t x, int16_t y, int16_t width, int16_t height, bool innerFrame,
               bool saveBackground, uint8_t face, std::string_view title, SavedArea& area) {
  const int16_t r = x + width;
  const int16_t b = y + height;

  // Saved before anything is drawn, so that the rectangle holds only what lay beneath.
  if (saveBackground) {
    area.size = ImageSize(x, y, r, b);
    area.image = GetMemOrShutDown(area.size);
    GetImage(x, y, r, b, area.image);
  }

  DrawBevel(x, y, width, height, White, DarkGray);
  SetFillStyle(SolidFill, face);
  Bar(x + 2, y + 2, r - 2, b - 2);

  // Dark upper left and white lower right make the frame look sunken; each LineTo goes on from the
  // last point.
  if (innerFrame) {
    SetColor(DarkGray);
    MoveTo(r - 10, y + 10);
    LineTo(x + 10, y + 10);
    LineTo(x + 10, b - 10);
    SetColor(White);
    LineTo(r - 10, b - 10);
    LineTo(r - 10, y + 10);
  }

  if (!title.empty()) {
    SetColor(White);
    MoveTo(x + 20, y + 40);
    LineTo(x + 20, y + 20);
    LineTo(r - 20, y + 20);
    SetColor(Black);
    LineTo(r - 20, y + 40);
    LineTo(x + 20, y + 40);
    SetFillStyle(SolidFill, DarkGray);
    Bar(x + 21, y + 21, r - 21, y + 39);
    SetColor(White);
    // Centred at 8 pixels a character, 4 to each side: five characters in a width of 200 start at
    // x + 80.
    OutTextXY(x + width / 2 - 4 * static_cast<int16_t>(title.size()), y + 27, title);
  }
}

void* GetMemOrShutDown(uint16_t size) {
  void* block = GetMem(size);
  if (block == nullptr) {
    OutTextXY(1, 1, "Error: Not Enough Memory!!!");
    Delay(5000);
    ShutDown();
  }
  return block;
}

void ClosePopup(int16_t x, int16_t y, SavedArea& area) {
  PutImage(x, y, area.image, CopyPut);
  FreeMem(area.image, area.size);
  area.image = nullptr;
}

void WaitForKeyOrClick(int16_t message) {
  ShowMessage(message);
  ShowPointer();
  // KeyPressed pumps the host's events, and with them the mouse driver's handler; a click already
  // pending ends the wait without one.
  while (mouseEvent.conditionMask == 0 && !KeyPressed()) {
  }
  if (mouseEvent.conditionMask == 0) {
    currentKey = ReadKey();
    if (currentKey == 0 && KeyPressed()) currentKey = ReadKey();
  }
  // Cleared so that PollCommands does not take the same click as a command.
  mouseEvent.conditionMask = 0;
  HidePointer();
}

void ShowErrorStrip(std::string_view text) {
  SetFillStyle(SolidFill, Blue);
  Bar(100, 200, 600, 235);
  SetColor(White);
  OutTextXY(105, 210, text);
}
