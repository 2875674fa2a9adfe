/*
 * Shows numbered prompts in the bar at the bottom of the screen and keeps the latest number in
 * currentMessage. ShowMessage clears the bar, gets the text from MessageText and draws it in the
 * small font, then puts back the caller's drawing colour, font and direction.
 */
#include "game/toolkit/message_bar.h"

#include "game/platform/graphics.h"

// Stays 0 until the first ShowMessage.
int16_t currentMessage = 0;

namespace {

struct MessageEntry {
  int16_t number;
  std::string_view text;
};

// Trailing blanks are part of the texts: each one paints over the whole width of the longest.
constexpr MessageEntry kMessages[] = {
    {kMessageBlank, "                                                                        "},
    {kMessageChooseWithLetters,
     "Press yellow letter use your mouse to make selections                  ."},
    {kMessagePlayOutHand,
     "You must play out the hand ...                                          "},
    {kMessageDealBeforeDraw,
     "You must deal the cards first ....                                      "},
    {kMessageDealBeforeHold,
     "You must deal the cards first ....                                      "},
    {kMessageDealNextHand,
     "Deal the next hand ...                                                  "},
    {kMessagePickHolds, "Pick holds then Draw( Use 1,2,3,4,5 or mouse to toggle)"},
    {kMessagePressToContinue,
     "Press the Enter key, or the mouse to continue ...                       "},
    {kMessageToggleValue,
     "Press or Click a button to toggle the value  ....                       "},
    {kMessageTooManyDiscards,
     "Can not draw tha many cards  .....                                    "},
    {kMessageSeeDebug, "Press any key to see debug.....                                         "},
};

}  // namespace

// The views point at string literals, so they stay valid for the whole run. A number without an
// entry, such as kMessageNone, gives an empty view.
std::string_view MessageText(int16_t n) {
  for (const MessageEntry& entry : kMessages) {
    if (entry.number == n) return entry.text;
  }
  return {};
}

void ShowMessage(int16_t n) {
  TextSettingsType saved;
  GetTextSettings(saved);
  SetTextStyle(SmallFont, HorizDir, 4);
  const uint8_t colour = GetColor();

  // The bar is cleared before the text is looked at, so a number without text leaves it blank. The
  // fill style stays solid dark gray afterwards; code that fills sets its own, as FillFace does
  // for buttons.
  SetFillStyle(SolidFill, DarkGray);
  Bar(35, 445, 605, 456);
  const std::string_view text = MessageText(n);
  if (!text.empty()) {
    SetColor(White);
    OutTextXY(40, 445, text);
  }
  // Recorded even when there was no text, so this is the last number asked for, not the last text
  // seen.
  currentMessage = n;

  SetColor(colour);
  SetTextStyle(saved.font, saved.direction, 1);
}
