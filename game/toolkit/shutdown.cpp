#include "game/toolkit/shutdown.h"

#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "game/platform/graphics.h"
#include "game/toolkit/mouse.h"

[[noreturn]] void ShutDown() {
  // The reset detaches the event handler before the program's memory goes away.
  if (mouseInstalled) MouseReset(mouseStatus);
  HidePointer();
  CloseGraph();
  RestoreCrtMode();
  SetTextCursorVisible(true);
  PortWrite(0x3D9, 0);  // colour select: black border
  TextWindow(1, 1, 80, 25);
  TextColor(White);
  TextBackground(Black);
  ClrScr();
  GotoXY(1, 25);
  Halt(0);
}

void SetTextCursorVisible(bool visible) {
  Registers regs;
  regs.ax = 0x0100;
  // Start line 13 after end line 0 is a shape the adapter does not display.
  regs.cx = visible ? 0x0607 : 0x0D00;
  Intr(0x10, regs);
}
