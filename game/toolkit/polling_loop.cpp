#include "game/toolkit/polling_loop.h"

#include "game/platform/console.h"
#include "game/toolkit/mouse.h"

uint8_t currentKey = NoCommandKey;
uint8_t closeRequested = 0;

void DispatchKey(uint8_t& key, CommandHandler dispatch) {
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  dispatch(key, false);
}

uint8_t DispatchClick(uint8_t (*hitTest)(int16_t x, int16_t y), CommandHandler dispatch) {
  MouseEvent& event = mouseEvent;
  if ((event.conditionMask & 2) == 0) return 0;
  // Cleared before and after: a click made while a clicked command runs is dropped, not queued.
  event.conditionMask = 0;
  uint8_t letter = hitTest(event.x, event.y);
  const uint8_t result = dispatch(letter, true);
  event.conditionMask = 0;
  return result;
}

void PollCommands(void (*keyHandler)(uint8_t& key), uint8_t (*clickHandler)()) {
  for (;;) {
    Delay(10);
    if (mouseEvent.conditionMask != 0) {
      HidePointer();
      closeRequested = clickHandler();
      ShowPointer();
    }
    if (!KeyPressed() && closeRequested != 1) continue;
    if (closeRequested != 1) {
      currentKey = ReadKey();
      // An extended key: its scan code is consumed and names no command.
      if (currentKey == 0 && KeyPressed()) {
        ReadKey();
        currentKey = NoCommandKey;
      }
      HidePointer();
      keyHandler(currentKey);
      ShowPointer();
    }
    if (closeRequested == 1 || currentKey == EscapeKey) return;
  }
}
