#include "game/shell/shutdown.h"

#include "game/engine/game_state.h"
#include "game/shell/command_line.h"
#include "game/shell/mouse.h"
#include "game/toolkit/platform/console.h"
#include "game/toolkit/platform/dos.h"
#include "game/toolkit/platform/graphics.h"
#include "host/host.h"

#include "game/toolkit/platform/forbidden.h"

[[noreturn]] void ShutDown() {
  // The reset detaches the event handler before the program's memory goes away.
  if (gameState.mouseInstalled) MouseReset(gameState.mouseStatus);
  HidePointer();
  CloseGraph();
  RestoreCrtMode();
  SetTextCursorVisible(true);
  PortWrite(0x3D9, 0);  // colour select: black border
  TextWindow(1, 1, 80, 25);
  TextColor(15);
  TextBackground(0);
  ClrScr();
  GotoXY(1, 25);
  host::Exit(0);
}
