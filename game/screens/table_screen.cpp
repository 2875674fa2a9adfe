/*
 * Paints the whole table and repaints its score and sound labels when they change. DrawTableScreen
 * works from back to front: the frame, the buttons, then the score, hold labels and card backs,
 * with the About box last over the finished table. The score and sound state come from gameState,
 * and the positions shared with the play code come from TableLayout.
 */
#include "game/screens/table_screen.h"

#include <cstdio>
#include <string>

#include "game/cards/card_painters.h"
#include "game/engine/game_state.h"
#include "game/platform/graphics.h"
#include "game/screens/info_screens.h"
#include "game/screens/settings_file.h"
#include "game/screens/table_pictures.h"
#include "game/screens/table_play.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/table_layout.h"

namespace {

constexpr std::string_view kCreditText = "by R. Okafor";

void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  SetFillStyle(SolidFill, colour);
  Bar(x1, y1, x2, y2);
}

void DrawTableIconButton(uint8_t letter) {
  const ButtonRect& b = TableButton(letter);
  DrawIconButton(b.x, b.y, b.width, b.height, LightGray, b.label, b.hotKey, b.icon);
}

}  // namespace

void DrawTableScreen() {
  DrawTableFrame();
  DrawButtonBar();
  // The settings must be read before ApplySettings copies them into gameState, and both come after
  // the frame, since ApplySettings already draws the sound label on it.
  LoadSettings();
  ApplySettings();
  DrawScoreCaption();
  ShowScore();
  DrawHoldLabels(LightGray);
  for (int16_t slot = 1; slot <= 5; ++slot) {
    PaintCardBack(TableLayout.slotX[slot], TableLayout.slotY);
  }
  ShowSoundState();
  ShowAboutBox();
}

void DrawTableFrame() {
  // One SavedArea serves all four popups, since they are opened without saving and are not closed
  // here.
  SavedArea unused;
  OpenPopup(1, 1, 640, 480, true, false, LightGray, "VGA Zanbrel Poker", unused);
  OpenPopup(60, 100, 520, 265, true, false, Cyan, "Players Hand", unused);
  OpenPopup(98, 145, 365, 120, false, false, Black, "", unused);
  OpenPopup(15, 430, 610, 39, false, false, LightGray, "", unused);
  DrawSunkenFrame(25, 442, 590, 16);
  FillRect(35, 445, 605, 452, LightGray);
  SetColor(Black);
  DrawText(230, 434, "Message to the Player");
  DrawCreditLabel();
  DrawSunkenFrame(177, 78, 285, 15);
  const ScreenRect& line = TableLayout.resultLine;
  FillRect(line.x, line.y, line.x + line.width, line.y + line.height, LightGray);
  PutTablePicture(TablePicture::SideLettering, 20, 65);
  PutTablePicture(TablePicture::CoinSlot, 522, 370);
  PutTablePicture(TablePicture::CoinSlot, 62, 370);
  PutTablePicture(TablePicture::NeutralFace, TableLayout.faceX, TableLayout.faceY);
  PutTablePicture(TablePicture::GameNameLogo, 245, 50);
}

void DrawCreditLabel() {
  FillRect(457, 28, 559, 34, DarkGray);
  SetColor(White);
  DrawText(457, 28, kCreditText);
}

void DrawButtonBar() {
  DrawRaisedButton(98, 280, 440, 58, Red, "", -1);
  // Each letter is the key by which TableButton finds the place, label and icon.
  for (uint8_t letter : {'H', 'Q', 'S', 'C', 'T', 'B', 'O'}) DrawTableIconButton(letter);
  DrawRaisedButton(470, 145, 65, 119, Red, "", -1);
  DrawTableIconButton('D');
  DrawTableIconButton('W');
  DrawRaisedButton(175, 370, 290, 50, LightGray, "", -1);
  PutTablePicture(TablePicture::TableLogo, 195, 380);
}

void DrawScoreCaption() {
  FillRect(432, 128, 534, 134, DarkGray);
  SetColor(White);
  DrawText(432, 128, "Score:");
}

void ShowScore() {
  // The caller's drawing and background colours are put back at the end, so a score update does
  // not change what is drawn next. The field is at least six wide: 75 becomes four spaces and 75.
  const uint8_t colour = GetColor();
  const uint8_t background = GetBkColor();
  FillRect(432, 128, 533, 134, DarkGray);
  // Whole numbers only; %.0f never cuts a wider number.
  char field[64];
  std::snprintf(field, sizeof field, "%6.0f", gameState.score);
  SetColor(White);
  DrawText(432, 128, std::string("Score:") + field);
  SetColor(colour);
  SetBkColor(background);
}

void ShowSoundState() {
  FillRect(27, 28, 129, 34, DarkGray);
  SetColor(White);
  // Anything but exactly 1 reads as OFF, the same test as SoundOn in sounds.cpp. The trailing
  // space makes both texts ten characters long.
  DrawText(27, 28, gameState.soundOn == 1 ? "Sound: ON " : "Sound: OFF");
}
