// The DOS mouse driver through interrupt 33h: reset, pointer show/hide, the event handler, and the
// state they keep. The event record is the driver's to write, at any moment; the rest of the game
// only reads and clears it.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

struct MouseStatus {
  bool present = false;
  int16_t buttonCount = 0;
};

struct MouseEvent {
  int16_t conditionMask = 0;  // bit 1 (2): left button pressed; 0: nothing pending
  int16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
};

extern MouseStatus mouseStatus;
extern bool mouseInstalled;    // set only by InstallMouse
extern MouseEvent mouseEvent;  // written by MouseEventHandler at any moment
extern int16_t pointerState;   // 0 shown, -1 hidden

void MouseReset(MouseStatus& status);
void MouseSetPointerVisible(bool visible);
void MouseSetEventHandler(uint16_t mask, void (*handler)(const struct Registers& regs));
void MouseEventHandler(const struct Registers& regs);
void InstallMouse();
void ShowPointer();
void HidePointer();
