/*
 * Runs one polling loop over the event, key and close flag in gameState, while the handlers passed
 * in decide what a click or key means.
 */
#include "game/shell/polling_loop.h"

#include "game/engine/game_state.h"
#include "game/shell/mouse.h"
#include "game/toolkit/platform/console.h"

#include "game/toolkit/platform/forbidden.h"

void PollCommands(void (*keyHandler)(uint8_t& key), uint8_t (*clickHandler)()) {
  GameState& g = gameState;
  for (;;) {
    Delay(10);
    // The mask is not cleared in this loop: a clickHandler that leaves it set is called again on
    // the next round.
    if (g.mouseEvent.conditionMask != 0) {
      HidePointer();
      g.closeRequested = clickHandler();
      ShowPointer();
    }
    if (!KeyPressed() && g.closeRequested != 1) continue;
    if (g.closeRequested != 1) {
      g.currentKey = ReadKey();
      // An extended key: its scan code is consumed and names no command.
      if (g.currentKey == 0 && KeyPressed()) {
        ReadKey();
        g.currentKey = NoCommandKey;
      }
      HidePointer();
      // The key goes by reference, so the handler can end the loop by writing Escape into it.
      keyHandler(g.currentKey);
      ShowPointer();
    }
    if (g.closeRequested == 1 || g.currentKey == EscapeKey) return;
  }
}
