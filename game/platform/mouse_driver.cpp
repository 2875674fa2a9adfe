/*
 * Answers the interrupt-33h calls and turns host mouse events into calls of the handler the
 * program installed. Both entry points share one driver state: function 0x0C stores a mask and a
 * handler there, MouseDriverEvent updates the buttons and consults both, and function 3 reads the
 * buttons back. Show and hide calls move a counter whose value decides the pointer's visibility.
 * Without a host mouse neither entry point touches that state.
 */
#include <algorithm>

#include "game/platform/private/mouse_driver.h"
#include "game/platform/private/reset.h"

namespace {

// Condition bits of an event, as the driver reports them in AX.
constexpr uint16_t kMoved = 1;
constexpr uint16_t kLeftPressed = 2;
constexpr uint16_t kLeftReleased = 4;
constexpr uint16_t kRightPressed = 8;
constexpr uint16_t kRightReleased = 16;
constexpr uint16_t kMiddlePressed = 32;
constexpr uint16_t kMiddleReleased = 64;

struct MouseDriverState {
  int16_t hideCounter = -1;  // the pointer shows at 0
  uint16_t buttons = 0;      // bit 0 left, bit 1 right, bit 2 middle
  uint16_t eventMask = 0;
  FarProc handler = nullptr;
};
MouseDriverState driver;

void ShowCounter() {
  host::SetPointerVisible(driver.hideCounter == 0);
}

void Reset(Registers& regs) {
  if (!host::MousePresent()) {
    regs.ax = 0;
    return;
  }
  // A reset drops the installed handler and its mask too, so a program has to call function 0x0C
  // again afterwards.
  driver = MouseDriverState{};
  ShowCounter();
  regs.ax = 0xFFFF;
  regs.bx = 2;
}

struct ButtonBits {
  uint16_t state = 0;  // its bit in the button state
  uint16_t pressed = 0;
  uint16_t released = 0;
};

ButtonBits BitsOf(host::MouseButton button) {
  switch (button) {
    case host::MouseButton::Left:
      return {1, kLeftPressed, kLeftReleased};
    case host::MouseButton::Right:
      return {2, kRightPressed, kRightReleased};
    case host::MouseButton::Middle:
      return {4, kMiddlePressed, kMiddleReleased};
    case host::MouseButton::None:
      break;
  }
  return {};
}

}  // namespace

void ResetMouseDriverState() {
  driver = MouseDriverState{};
}

void MouseDriverInterrupt(Registers& regs) {
  if (regs.ax == 0) {
    Reset(regs);
    return;
  }
  if (!host::MousePresent()) return;  // no driver behind the vector
  switch (regs.ax) {
    case 1:
      // Hides nest and shows do not pile up: two hides from 0 give -2 and need two shows, while a
      // show at 0 stays at 0.
      driver.hideCounter = static_cast<int16_t>(std::min(driver.hideCounter + 1, 0));
      ShowCounter();
      break;
    case 2:
      // Stops at the lowest int16_t value, as one more step would wrap to a positive count.
      if (driver.hideCounter > -32768) --driver.hideCounter;
      ShowCounter();
      break;
    case 3: {
      int x = 0;
      int y = 0;
      host::PointerPosition(x, y);
      regs.bx = driver.buttons;
      regs.cx = static_cast<uint16_t>(x);
      regs.dx = static_cast<uint16_t>(y);
      break;
    }
    case 0x0C:
      driver.eventMask = regs.cx;
      // The segment goes in the high word: es 0x1234 and dx 0x0010 look up 0x12340010. An unknown
      // address yields null, which turns the callbacks off.
      driver.handler = FarProcAt((static_cast<uint32_t>(regs.es) << 16) | regs.dx);
      break;
    default:
      break;
  }
}

void MouseDriverEvent(const host::Event& event) {
  if (!host::MousePresent()) return;
  const ButtonBits bits = BitsOf(event.button);
  uint16_t condition = 0;
  switch (event.type) {
    case host::EventType::MouseMove:
      condition = kMoved;
      break;
    case host::EventType::MouseDown:
      condition = bits.pressed;
      // The buttons are updated before the handler and mask are tested, so function 3 stays right
      // for a program that installed no handler.
      driver.buttons |= bits.state;
      break;
    case host::EventType::MouseUp:
      condition = bits.released;
      driver.buttons &= static_cast<uint16_t>(~bits.state);
      break;
    default:
      return;
  }
  if (driver.handler == nullptr || (condition & driver.eventMask) == 0) return;
  Registers regs;
  regs.ax = condition;
  regs.bx = driver.buttons;
  regs.cx = static_cast<uint16_t>(std::clamp<int>(event.x, 0, host::kScreenWidth - 1));
  regs.dx = static_cast<uint16_t>(std::clamp<int>(event.y, 0, host::kScreenHeight - 1));
  driver.handler(regs);
}

int16_t MousePointerCounter() {
  return driver.hideCounter;
}
