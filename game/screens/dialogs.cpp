/*
 * Runs the exit and options dialogs as popups over the table, each with its own polling loop
 * inside the caller's. A dialog saves the area beneath it, draws its buttons, polls until it is
 * closed and then puts the area back. In the options dialog, clicks are first turned into the
 * letters of the matching keys, so mouse and keyboard both end in OptionsCommand, which changes
 * the shared settings and redraws the value. The exit dialog takes its handlers from the caller
 * and returns nothing, so the answer has to be acted on there.
 */
#include "game/screens/dialogs.h"

#include <string>

#include "game/engine/game_state.h"
#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "game/screens/settings_file.h"
#include "game/screens/sounds.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/polling_loop.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/table_layout.h"

namespace {

// The rect is a reference into TableLayout, the same entry the hit test uses, so what is drawn and
// what reacts to a click move together.
struct DialogButton {
  const ScreenRect& rect;
  std::string_view caption;
  int16_t hotKey;
};

DialogButton OkButton() {
  return {TableLayout.exitOk, "OK", 1};
}
DialogButton CancelButton() {
  return {TableLayout.exitCancel, "CANCEL", 4};
}
DialogButton QuitButton() {
  return {TableLayout.optionsQuit, "Quit", 0};
}
DialogButton SoundButton() {
  return {TableLayout.optionsSound, "Sound", 0};
}
DialogButton MaxDiscardsButton() {
  return {TableLayout.optionsMaxDiscards, "Max Discards", 0};
}

void DrawDialogButton(const DialogButton& b) {
  DrawRaisedButton(b.rect.x, b.rect.y, b.rect.width, b.rect.height, LightGray, b.caption, b.hotKey);
}

void PressDialogButton(const DialogButton& b) {
  AnimateButtonPress(b.rect.x, b.rect.y, b.rect.width, b.rect.height);
  PlayClick();
  DrawDialogButton(b);
}

// The value shown 130 pixels right of and 15 below its button.
void ShowOptionValue(const DialogButton& b, std::string_view text) {
  const int16_t x = static_cast<int16_t>(b.rect.x + 130);
  const int16_t y = static_cast<int16_t>(b.rect.y + 15);
  // The old value is wiped first, otherwise the end of "OFF" would show behind "ON". With both
  // corners included the cleared box is 26 by 16 pixels.
  SetFillStyle(SolidFill, LightGray);
  Bar(x, y, static_cast<int16_t>(x + 25), static_cast<int16_t>(y + 15));
  SetColor(Black);
  DrawText(x, y, text);
}

// Both dialogs poll as the table does, in a phase of their own, until a handler asks to close or
// Escape is handled.
void RunDialogLoop(GamePhase dialogPhase, void (*keyHandler)(uint8_t& key),
                   uint8_t (*clickHandler)()) {
  const GamePhase savedPhase = gameState.phase;
  gameState.phase = dialogPhase;
  // Drops a mouse event recorded before the dialog opened, such as the click that opened it, so it
  // is not taken for a click inside.
  mouseEvent.conditionMask = 0;
  ShowPointer();
  PollCommands(keyHandler, clickHandler);
  HidePointer();
  // The key and the close request that ended this loop are cleared, because the caller's own loop
  // uses the same variables and would otherwise act on them as well.
  currentKey = NoCommandKey;
  closeRequested = 0;
  gameState.phase = savedPhase;
  mouseEvent.conditionMask = 0;
}

void OptionsKeyHandler(uint8_t& key) {
  DispatchKey(key, OptionsCommand);
}

uint8_t OptionsClickHandler() {
  return DispatchClick(OptionsHitTest, OptionsCommand);
}

}  // namespace

void RunExitDialog(void (*keyHandler)(uint8_t& key), uint8_t (*clickHandler)()) {
  SavedArea area;
  OpenPopup(130, 120, 380, 140, true, true, Red, "Do You Want To Exit?", area);
  DrawDialogButton(OkButton());
  DrawDialogButton(CancelButton());
  RunDialogLoop(GamePhase::ConfirmingExit, keyHandler, clickHandler);
  // The corner must match the one given to OpenPopup, or the saved area would go back in the wrong
  // place.
  ClosePopup(130, 120, area);
}

void RunOptionsDialog() {
  // Loaded afresh, so the dialog starts from the stored values.
  LoadSettings();
  SavedArea area;
  OpenPopup(130, 120, 380, 240, true, true, LightGray, "Options", area);
  DrawDialogButton(SoundButton());
  DrawDialogButton(QuitButton());
  DrawDialogButton(MaxDiscardsButton());
  SetColor(Black);
  DrawText(180, 320, "Press any button to toggle the value");
  // These positions are literals, while ShowOptionValue works its own out from the button's rect.
  // Moving a button means changing both, or the first toggle would leave the old value standing.
  DrawText(300, 235, settings.soundEnabled == 1 ? "ON" : "OFF");
  DrawText(300, 275, std::to_string(settings.discardLimit));
  // Read before the dialog shows its own message, so that the earlier one can be brought back.
  const int16_t previousMessage = currentMessage;
  ShowMessage(kMessageToggleValue);
  RunDialogLoop(GamePhase::InOptions, OptionsKeyHandler, OptionsClickHandler);
  ShowMessage(previousMessage);
  // Runs however the dialog was left: Escape keeps the changes just as Quit does, and there is no
  // way to discard them.
  SaveSettings();
  ClosePopup(130, 120, area);
  ApplySettings();
}

uint8_t OptionsCommand(uint8_t& key, bool fromMouse) {
  uint8_t result = 0;
  switch (key) {
    case 'Q':
      // The two ways in close the dialog differently: a click returns 1 as the close request,
      // while a key press is rewritten in place to Escape through the reference.
      if (fromMouse) {
        result = 1;
      } else {
        key = EscapeKey;
      }
      PressDialogButton(QuitButton());
      break;
    case 'S':
      PressDialogButton(SoundButton());
      settings.soundEnabled = settings.soundEnabled == 0 ? 1 : 0;
      ShowOptionValue(SoundButton(), settings.soundEnabled == 1 ? "ON" : "OFF");
      break;
    case 'M':
      PressDialogButton(MaxDiscardsButton());
      // Steps 1, 2, 3, 4, 5 and then back to 1, so 0 is not reached from here.
      settings.discardLimit =
          settings.discardLimit == 5 ? int16_t{1} : static_cast<int16_t>(settings.discardLimit + 1);
      ShowOptionValue(MaxDiscardsButton(), std::to_string(settings.discardLimit));
      break;
    default:
      break;
  }
  return result;
}

uint8_t OptionsHitTest(int16_t x, int16_t y) {
  if (Contains(TableLayout.optionsSound, x, y)) return 'S';
  if (Contains(TableLayout.optionsQuit, x, y)) return 'Q';
  if (Contains(TableLayout.optionsMaxDiscards, x, y)) return 'M';
  // A click beside the buttons gives the key that stands for no command.
  return NoCommandKey;
}
