#include "game/toolkit/message_bar.h"

#include "game/toolkit/platform/graphics.h"

#include "game/toolkit/platform/forbidden.h"

int16_t currentMessage = 0;

namespace {

struct MessageEntry {
  int16_t number;
  std::string_view text;
};

// Trailing blanks are part of the texts: each one paints over the whole width of the longest.
constexpr MessageEntry kMessages[] = {
    {1, "                                                                        "},
    {2, "Press yellow letter use your mouse to make selections                  ."},
    {3, "You must play out the hand ...                                          "},
    {4, "You must deal the cards first ....                                      "},
    {5, "You must deal the cards first ....                                      "},
    {6, "Deal the next hand ...                                                  "},
    {7, "Pick holds then Draw( Use 1,2,3,4,5 or mouse to toggle)"},
    {17, "Press the Enter key, or the mouse to continue ...                       "},
    {40, "Press or Click a button to toggle the value  ....                       "},
    {41, "Can not draw tha many cards  .....                                    "},
    {52, "Press any key to see debug.....                                         "},
};

}  // namespace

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

  SetFillStyle(SolidFill, 8);
  Bar(35, 445, 605, 456);
  const std::string_view text = MessageText(n);
  if (!text.empty()) {
    SetColor(15);
    OutTextXY(40, 445, text);
  }
  currentMessage = n;

  SetColor(colour);
  SetTextStyle(saved.font, saved.direction, 1);
}
