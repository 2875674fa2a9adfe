#include "game/toolkit/mouse.h"

#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "game/platform/graphics.h"

MouseStatus mouseStatus;
bool mouseInstalled = false;
MouseEvent mouseEvent;
int16_t pointerState = -1;

namespace {

constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint16_t kLeftButtonPressed = 2;

}  // namespace

void MouseReset(MouseStatus& status) {
  Registers regs;
  regs.ax = 0;
  Intr(kMouseInterrupt, regs);
  status.present = regs.ax != 0;
  status.buttonCount = static_cast<int16_t>(regs.bx);
  // The reset hides the pointer and drops the event handler.
  pointerState = -1;
}

void MouseSetPointerVisible(bool visible) {
  // The driver counts hides; calling it only on a change keeps its counter at one level.
  const int16_t wanted = visible ? 0 : -1;
  if (pointerState == wanted) return;
  Registers regs;
  regs.ax = visible ? 1 : 2;
  Intr(kMouseInterrupt, regs);
  pointerState = wanted;
}

void MouseSetEventHandler(uint16_t mask, void (*handler)(const Registers& regs)) {
  const uint32_t address = FarAddress(handler);
  Registers regs;
  regs.ax = 0x0C;
  regs.cx = mask;
  regs.es = static_cast<uint16_t>(address >> 16);
  regs.dx = static_cast<uint16_t>(address & 0xFFFF);
  Intr(kMouseInterrupt, regs);
}

// Runs at interrupt time: stores the event and nothing else.
void MouseEventHandler(const Registers& regs) {
  mouseEvent.conditionMask = static_cast<int16_t>(regs.ax);
  mouseEvent.buttons = static_cast<int16_t>(regs.bx);
  mouseEvent.x = static_cast<int16_t>(regs.cx);
  mouseEvent.y = static_cast<int16_t>(regs.dx);
}

void InstallMouse() {
  mouseEvent.conditionMask = 0;
  mouseInstalled = false;
  MouseReset(mouseStatus);
  if (mouseStatus.present) {
    MouseSetEventHandler(kLeftButtonPressed, MouseEventHandler);
    mouseInstalled = true;
  } else {
    OutTextXY(1, 1, "No mouse was found !!!");
    Delay(3000);
  }
}

void ShowPointer() {
  if (mouseInstalled) MouseSetPointerVisible(true);
}

void HidePointer() {
  if (mouseInstalled) MouseSetPointerVisible(false);
}
