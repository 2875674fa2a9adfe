/*
 * Draws four modal screens, each of which holds the game until the player presses a key or clicks.
 * They all go through ShowInfoScreen, which opens the popup, runs a lambda that paints the
 * content, waits and closes the popup again, so a content lambda needs a wait of its own only
 * between pages. Text is placed at absolute screen coordinates, independent of the box it lies in.
 * ShowStatistics reads gameState.statistics; the other three show fixed content.
 */
#include "game/screens/info_screens.h"

#include <array>
#include <string>
#include <string_view>

#include "game/cards/card_painters.h"
#include "game/engine/game_state.h"
#include "game/platform/graphics.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/mouse.h"
#include "game/toolkit/popup.h"
#include "game/toolkit/table_layout.h"

namespace {

struct TextLine {
  int16_t y;
  std::string_view text;
};

// The first line goes at headingX and the rest at x, so a page heading can be indented apart from
// its text: 85 against 65 on the help pages. The two tables pass 175 for both.
void DrawLines(int16_t headingX, int16_t x, std::initializer_list<TextLine> lines) {
  SetColor(Black);
  bool heading = true;
  for (const TextLine& line : lines) {
    DrawText(heading ? headingX : x, line.y, line.text);
    heading = false;
  }
}

// Wipes only the text rows, y 150 to 260, so that the frame and title of the help box stay between
// pages. Text of a page must keep inside this rectangle, or the next page is drawn over its
// remains.
void ClearHelpText() {
  SetFillStyle(SolidFill, LightGray);
  Bar(62, 150, 560, 260);
}

// An information screen: a framed, titled light grey popup over what it saves, its content, the
// wait for a key or a click, and what it covered put back. Most screens also forget a mouse event
// before and after, so that the click that opened or closed them does nothing more.
template <typename Content>
void ShowInfoScreen(const ScreenRect& box, std::string_view title, bool forgetMouse,
                    Content content) {
  SavedArea area;
  if (forgetMouse) mouseEvent.conditionMask = 0;
  OpenPopup(box.x, box.y, box.width, box.height, true, true, LightGray, title, area);
  content();
  WaitForKeyOrClick(kMessagePressToContinue);
  ClosePopup(box.x, box.y, area);
  if (forgetMouse) mouseEvent.conditionMask = 0;
}

// Position, then size: the help box runs from x 50 to 580 and from y 100 to 275. Moving a box
// means moving the coordinates in its content as well.
constexpr ScreenRect kHelpBox{50, 100, 530, 175};
constexpr ScreenRect kTableBox{160, 90, 340, 200};
constexpr ScreenRect kAboutBox{200, 140, 240, 240};

}  // namespace

void ShowHelpPages() {
  ShowInfoScreen(kHelpBox, "Points", true, [] {
    DrawLines(85, 65,
              {
                  {150, "                     Page 1 of Help "},
                  {160, "             Welcome to Zanbrel Poker"},
                  {170, ""},
                  {180, " The object of the game is to get the best poker hand that"},
                  {190, " you can. The better the hand, the more points it is worth."},
                  {200, ""},
                  {210, " Basically, you are dealt five cards and have the option"},
                  {220, " keeping them, or discarding any of them. After you choose"},
                  {230, " which, if any, cards to discard, you draw extra cards from"},
                  {240, " deck so you end up with five cards.  At that time your hand"},
              });
    // Pages 1 and 2 are each followed by a wait here in the content; page 3 has none, because
    // ShowInfoScreen waits once the content returns.
    WaitForKeyOrClick(kMessagePressToContinue);
    ClearHelpText();
    DrawLines(85, 65,
              {
                  {150, "                     Page 2 of Help "},
                  {160, " is evaluated."},
                  {170, "Scoring is as follows:"},
                  {180, "Royal Flush:    500 Points -> Flush Ace High"},
                  {190, "Straight Flush: 200 Points -> Five cards in sequence and suit"},
                  {200, "Five of a Kind: 150 Points -> Four of the same cards"},
                  {210, "Four of a Kind: 100 Points -> Four of the same cards"},
                  {220, "Full House:      75  Points -> 3 of one card and 2 of another"},
                  {230, "Flush:           50  Points -> All cards of the same suit"},
                  {240, "Straight:        25  Points -> Five cards in sequence"},
                  {250, "                               (Ace can be High or Low)"},
              });
    WaitForKeyOrClick(kMessagePressToContinue);
    ClearHelpText();
    DrawLines(85, 65,
              {
                  {150, "                     Page 3 of Help "},
                  {160, "Three of a Kind: 15  Points -> Three of the same cards"},
                  {170, "Two Pairs:       10  Points -> 2 of one card and 2 of another"},
                  {180, "One Pair:         5  Points -> 2 of the same cards"},
                  {190, "Nothing:         -5  Points"},
                  {220, "                        Enjoy the game !!"},
                  {240, "                   Remember, Jokers are WILD!  "},
              });
  });
}

// The points are literal text here and again on help pages 2 and 3, not values read from the
// scoring, so a changed score has to be edited in each place.
void ShowPayTable() {
  ShowInfoScreen(kTableBox, "Points", true, [] {
    DrawLines(175, 175,
              {
                  {140, "        How the game is scored.       "},
                  {150, " "},
                  {160, "    Royal Flush:       500 Points"},
                  {170, "    Straight Flush:    200 Points"},
                  {180, "    Five of a Kind:    150 Points"},
                  {190, "    Four of a Kind:    100 Points"},
                  {200, "    Full House:        75  Points"},
                  {210, "    Flush:             50  Points"},
                  {220, "    Straight:          25  Points"},
                  {230, "    Three of a Kind:   15  Points"},
                  {240, "    Two Pairs:         10  Points"},
                  {250, "    One Pair:           5  Points"},
                  {260, "    Nothing:           -5  Points"},
              });
  });
}

void ShowStatistics() {
  ShowInfoScreen(kTableBox, "Statistics", true, [] {
    DrawLines(175, 175, {{140, "     Number of hands you have had: "}, {150, " "}});
    const Statistics& s = gameState.statistics;
    // The size 11 has to follow the number of rows: with fewer entries the array is filled up with
    // empty labels and zero counts, which the loop would print as well.
    const std::array<std::pair<std::string_view, int16_t>, 11> rows = {{
        {"Royal Flush    : ", s.royalFlush},
        {"Straight Flush : ", s.straightFlush},
        {"Five of a Kind : ", s.fiveOfAKind},
        {"Four of a Kind : ", s.fourOfAKind},
        {"Full House     : ", s.fullHouse},
        {"Flush          : ", s.flush},
        {"Straight       : ", s.straight},
        {"Three of a Kind: ", s.threeOfAKind},
        {"Two Pairs      : ", s.twoPairs},
        {"One Pair       : ", s.onePair},
        {"Loser          : ", s.loser},
    }};
    // Row i lands at 160 + 10 * i, so the eleventh is at 260, still inside kTableBox, which ends
    // at y 290.
    int16_t y = 160;
    for (const auto& [label, count] : rows) {
      DrawText(245, y, std::string(label) + std::to_string(count));
      y += 10;
    }
  });
}

void ShowAboutBox() {
  ShowInfoScreen(kAboutBox, "About", false, [] {
    DrawSunkenFrame(220, 190, 200, 170);
    SetColor(Black);
    DrawText(235, 200, " VGA Zanbrel Poker");
    DrawText(235, 210, "     Version 4.2");
    DrawText(235, 220, " Code & art: R. Okafor");
    DrawText(235, 230, " Shareware, (C) 1993");
    // The tray is not closed separately. It covers x 230 to 405 and y 250 to 351, wholly inside
    // kAboutBox, so putting back what the box covered removes it too.
    SavedArea tray;
    OpenPopup(230, 250, 175, 101, false, false, Black, "", tray);
    constexpr int16_t kSpades = 3;
    // Ten to ace of one suit, 25 pixels apart, from x 240 to 340.
    PaintPips(10, kSpades, 240, 260);
    PaintCourtCard('J', kSpades, 265, 260);
    PaintCourtCard('Q', kSpades, 290, 260);
    PaintCourtCard('K', kSpades, 315, 260);
    PaintAce(kSpades, 340, 260);
  });
}
