/*
 * Brings the program up, runs the table and ends the program. RunGame registers the fonts and
 * drivers, opens VGA graphics, prepares the mouse, table state and layout, shows the offer screen
 * if asked to, and draws the table. RunMainLoop then polls with the dispatcher's two handlers
 * until PollCommands returns.
 */
#include "game/shell/main_loop.h"

#include <string>

#include "game/cards/card_images.h"
#include "game/engine/deck.h"
#include "game/engine/game_state.h"
#include "game/platform/console.h"
#include "game/platform/dos.h"
#include "game/platform/graphics.h"
#include "game/screens/offer_screen.h"
#include "game/screens/table_screen.h"
#include "game/shell/command_dispatch.h"
#include "game/shell/command_line.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/shutdown.h"
#include "game/toolkit/table_layout.h"

namespace {

struct FontName {
  BuiltInFont font;
  const char* name;
};
struct DriverName {
  BuiltInDriver driver;
  const char* name;
};

constexpr FontName kFonts[] = {
    {BuiltInFont::Gothic, "Gothic"},
    {BuiltInFont::SansSerif, "SansSerif"},
    {BuiltInFont::Small, "Small"},
    {BuiltInFont::Triplex, "Triplex"},
};
constexpr DriverName kDrivers[] = {
    {BuiltInDriver::ATT, "AT&T"},      {BuiltInDriver::CGA, "CGA"},
    {BuiltInDriver::EGAVGA, "EGAVGA"}, {BuiltInDriver::Herc, "HERC"},
    {BuiltInDriver::PC3270, "PC3270"},
};

// The screen is not up yet, so the failure goes to the console.
void CheckRegistered(int16_t code, const char* name) {
  // BGI reports errors as negative codes; zero and above mean the registration worked.
  if (code >= 0) return;
  WriteLine("");
  WriteLine(std::string(name) + " : " + GraphErrorMsg(code));
  Halt(1);
}

void RegisterBuiltIns() {
  for (const FontName& f : kFonts) CheckRegistered(RegisterBGIFont(f.font), f.name);
  for (const DriverName& d : kDrivers) CheckRegistered(RegisterBGIDriver(d.driver), d.name);
}

}  // namespace

void RunMainLoop() {
  PollCommands(HandleKey, HandleClick);
}

[[noreturn]] void RunGame() {
  // This comes before InitGraph, which can use a linked-in driver only if it is already
  // registered.
  RegisterBuiltIns();
  InitConsole();
  InitCardImages();

  SetTextCursorVisible(false);
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  ParseCommandLine();
  // InstallMouse writes to the graphics screen and waits three seconds when it finds no mouse, so
  // graphics must be up by now.
  InstallMouse();
  InitTable();
  StoreTableLayout();
  closeRequested = 0;
  // After InitTable, which clears the flag.
  gameState.showOfferAtStart = FirstArgument() == "/SG";
  if (gameState.showOfferAtStart) {
    ShowOfferScreen();
    gameState.showOfferAtStart = false;
  }
  DrawTableScreen();
  // The pointer is shown only once the table is complete, so drawing does not run over it.
  ShowPointer();

  RunMainLoop();
  ShutDown();
}
