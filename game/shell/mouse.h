// The DOS mouse driver through interrupt 33h: reset, pointer show/hide, the event handler.
#pragma once

#include <cstdint>

#include "game/engine/game_state.h"

extern int16_t pointerState;  // 0 shown, -1 hidden

void MouseReset(MouseStatus& status);
void MouseSetPointerVisible(bool visible);
void MouseSetEventHandler(uint16_t mask, void (*handler)(const struct Registers& regs));
void MouseEventHandler(const struct Registers& regs);
void InstallMouse();
void ShowPointer();
void HidePointer();
