/*
 * Turns keys and clicks into command letters and runs them. HandleKey and HandleClick both hand
 * DispatchCommand on as the one place where a letter takes effect; for a click, HitTestClick
 * supplies the letter from the pointer position. What a letter does depends on gameState.phase:
 * digits toggle holds only while Holding, table commands are swallowed during ConfirmingExit, and
 * K and E count only then. The exit dialog is given the same two handlers, so the dispatcher can
 * be entered again while the command that opened the dialog is still running.
 */
#include "game/shell/command_dispatch.h"

#include <array>
#include <string>

#include "game/engine/game_state.h"
#include "game/platform/graphics.h"
#include "game/screens/dialogs.h"
#include "game/screens/info_screens.h"
#include "game/screens/sounds.h"
#include "game/screens/table_play.h"
#include "game/screens/table_screen.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/shutdown.h"
#include "game/toolkit/table_layout.h"

namespace {

// AnimateButtonPress leaves the button in its pressed look, so it is drawn again, raised, from the
// same rectangle before the command runs.
void PressTableButton(uint8_t letter) {
  const ButtonRect& b = TableButton(letter);
  AnimateButtonPress(b.x, b.y, b.width, b.height);
  PlayClick();
  DrawIconButton(b.x, b.y, b.width, b.height, LightGray, b.label, b.hotKey, b.icon);
}

void PressExitButton(const ScreenRect& r, std::string_view caption, int16_t hotKey) {
  AnimateButtonPress(r.x, r.y, r.width, r.height);
  PlayClick();
  DrawRaisedButton(r.x, r.y, r.width, r.height, LightGray, caption, hotKey);
}

// The key that closed an information screen must not reach the main loop's end test: an Escape
// that closes the help pages would otherwise end the program without the exit confirmation.
void ForgetClosingKey() {
  currentKey = NoCommandKey;
}

void RunExitConfirmation() {
  RunExitDialog(HandleKey, HandleClick);
}

void ToggleSound() {
  // A byte boolean's "not": only exactly 1 sounds, before and after.
  gameState.soundOn ^= 1;
  ShowSoundState();
}

// The table's buttons outside the exit confirmation: the button pressed, then its command. An
// information screen's closing key is forgotten afterwards.
struct TableCommand {
  uint8_t letter;
  void (*run)();
  bool forgetClosingKey;
};
// The letters here must match those HitTestClick returns. DispatchCommand takes the first row that
// fits; a letter without a row falls through to the test for K and E.
constexpr std::array<TableCommand, 9> kTableCommands = {{
    {'H', ShowHelpPages, true},
    {'Q', RunExitConfirmation, false},
    {'S', ToggleSound, false},
    {'T', ShowStatistics, true},
    {'C', ShowPayTable, true},
    {'B', ShowAboutBox, true},
    {'O', RunOptionsDialog, false},
    {'D', Deal, false},
    {'W', DrawCards, false},
}};
}  // namespace

void HandleKey(uint8_t& key) {
  DispatchKey(key, DispatchCommand);
}

uint8_t HandleClick() {
  return DispatchClick(HitTestClick, DispatchCommand);
}

// The first rectangle that contains the point wins, and a point outside them all gives
// NoCommandKey.
uint8_t HitTestClick(int16_t x, int16_t y) {
  if (gameState.debugMode) {
    OutTextXY(1, 1, "X: " + std::to_string(x) + " Y: " + std::to_string(y));
  }
  const TableLayoutType& t = TableLayout;
  // While the exit confirmation is up, only its two buttons answer; the table's controls are not
  // tested.
  if (gameState.phase == GamePhase::ConfirmingExit) {
    if (Contains(t.exitOk, x, y)) return 'K';
    if (Contains(t.exitCancel, x, y)) return 'E';
    return NoCommandKey;
  }
  const std::array<std::pair<uint8_t, const ScreenRect*>, 9> buttons = {{
      {'H', &t.help},
      {'Q', &t.quit},
      {'S', &t.sound},
      {'T', &t.stats},
      {'C', &t.cash},
      {'B', &t.about},
      {'O', &t.options},
      {'D', &t.deal},
      {'W', &t.draw},
  }};
  for (const auto& [letter, rect] : buttons) {
    if (Contains(*rect, x, y)) return letter;
  }
  // A click on the card counts like one on its hold label: either in slot 3 gives '3'. The
  // position arrays are indexed from 1, so element 0 is not used here.
  for (int slot = 1; slot <= 5; ++slot) {
    if (Contains({t.slotX[slot], t.slotY, kCardWidth, kCardHeight}, x, y)) return '0' + slot;
  }
  for (int slot = 1; slot <= 5; ++slot) {
    if (Contains({t.holdX[slot], t.holdY, kHoldWidth, kHoldHeight}, x, y)) return '0' + slot;
  }
  return NoCommandKey;
}

// Returns 1, the request to close the polling loop, only for a click on Cancel. A key asks for the
// same by having its letter changed to Escape through the reference.
uint8_t DispatchCommand(uint8_t& letter, bool fromMouse) {
  const GamePhase phase = gameState.phase;
  const bool confirming = phase == GamePhase::ConfirmingExit;

  if (letter >= '1' && letter <= '5') {
    const int16_t slot = letter - '0';
    if (phase == GamePhase::Holding) {
      const int16_t x = TableLayout.holdX[slot];
      AnimateButtonPress(x, TableLayout.holdY, kHoldWidth, kHoldHeight);
      PlayClick();
      DrawRaisedButton(x, TableLayout.holdY, kHoldWidth, kHoldHeight, LightRed, "Hold", -1);
      ToggleHold(slot);
    } else {
      // Outside the Holding phase a digit only buzzes and shows the prompt; no hold changes.
      PlayErrorBuzz();
      ShowMessage(kMessageDealBeforeHold);
    }
    return 0;
  }

  // Escape shares the Q row. At the table it opens the exit confirmation; inside the confirmation
  // it returns 0 with no button pressed, and letter itself stays Escape.
  const uint8_t button = letter == EscapeKey ? 'Q' : letter;
  for (const TableCommand& command : kTableCommands) {
    if (command.letter != button) continue;
    if (confirming) return 0;
    PressTableButton(button);
    command.run();
    if (command.forgetClosingKey) ForgetClosingKey();
    return 0;
  }

  // The exit confirmation's OK and Cancel; a key becomes Escape, which ends the dialog's polling.
  const bool ok = letter == 'K';
  if (!confirming || (!ok && letter != 'E')) return 0;
  if (!fromMouse) letter = EscapeKey;
  // ShutDown does not return, so the lines after this block run for Cancel only.
  if (ok) {
    PressExitButton(TableLayout.exitOk, "OK", 1);
    ShutDown();
  }
  PressExitButton(TableLayout.exitCancel, "CANCEL", 4);
  return fromMouse ? 1 : 0;
}
