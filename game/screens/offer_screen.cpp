/*
 * Paints one large offer screen when gameState.showOfferAtStart is set, then waits for a key or a
 * click. Pictures are loaded, drawn and freed one file at a time, with the captions drawn between
 * them in an order that matters where they overlap. The popup is not closed afterwards, so the
 * offer stays on the screen until something else is painted over it.
 */
#include "game/screens/offer_screen.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "game/cards/picture_loader.h"
#include "game/engine/game_state.h"
#include "game/platform/graphics.h"
#include "game/platform/heap.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/message_bar.h"
#include "game/toolkit/popup.h"

namespace {

struct Spot {
  int16_t x;
  int16_t y;
};

// Loads a picture file, draws it at each spot and frees it; a missing file was already reported.
void DrawPictureFile(std::string_view name, std::initializer_list<Spot> spots) {
  void* image = nullptr;
  uint16_t size = 0;
  bool ok = false;
  LoadPicture(name, image, size, ok);
  // Without a picture there is nothing to draw or free here, and the rest of the screen still
  // appears.
  if (!ok) return;
  for (const Spot& s : spots) PutImage(s.x, s.y, image, CopyPut);
  // One load serves all the spots, so the memory goes back only after the last of them, with the
  // size LoadPicture gave.
  FreeMem(image, size);
}

void DrawLines(std::initializer_list<std::pair<Spot, std::string_view>> lines) {
  for (const auto& [spot, text] : lines) DrawText(spot.x, spot.y, text);
}

void UseSmallFont(TextSettingsType& saved) {
  GetTextSettings(saved);
  SetTextStyle(SmallFont, HorizDir, 4);
}

// Takes font and direction from saved but sets the size to 1, so it suits callers whose text had
// that size before UseSmallFont.
void RestoreFont(const TextSettingsType& saved) {
  SetTextStyle(saved.font, saved.direction, 1);
}

}  // namespace

void ShowOfferScreen() {
  if (!gameState.showOfferAtStart) return;
  SavedArea unused;
  OpenPopup(15, 16, 612, 410, true, false, LightGray, "Zanbrel Poker Deluxe", unused);

  SetColor(White);
  DrawText(40, 43, "ORDER TODAY!");
  DrawText(500, 43, "Only $19.95");

  TextSettingsType saved;
  SetColor(Black);
  UseSmallFont(saved);
  DrawPictureFile("case.ima", {{35, 179}});
  DrawPictureFile("ab.ima", {{365, 126}});
  // An error strip of a missing picture leaves white behind; the texts stay black regardless.
  SetColor(Black);
  DrawLines({
      {{40, 59}, "The Deluxe Edition deals you more: six card backs to choose from, a casino"},
      {{40, 69}, "table in full colour, Deuces Wild and Jacks or Better besides Jokers Wild,"},
      {{40, 79}, "a hall of fame that keeps your best scores from one evening to the next,"},
      {{40, 89}, "and the complete printed manual with the odds of every hand."},
      {{40, 99}, "Registered players get the next version free."},
  });
  RestoreFont(saved);

  DrawPictureFile("down.ima", {{35, 158}, {315, 231}});
  DrawPictureFile("right.ima", {{335, 391}, {145, 124}});

  SetColor(Black);
  DrawLines({
      {{60, 159}, "Boxed edition"},
      {{60, 167}, "and manual"},
      {{125, 396}, "Press a key to play"},
      {{125, 404}, "the free edition"},
      {{305, 200}, "Six new card backs,"},
      {{305, 210}, "this one among them,"},
      {{305, 220}, "to suit your mood"},
  });

  DrawPictureFile("cback.ima", {{298, 253}});
  DrawPictureFile("vostra.ima", {{170, 116}});

  SetColor(Black);
  DrawLines({
      {{40, 121}, "Two disks,"},
      {{40, 129}, "no copy"},
      {{40, 137}, "protection"},
  });

  SetColor(White);
  DrawLines({
      {{360, 106}, "Register now and"},
      {{335, 116}, "hold all four aces"},
  });
  // The digits come last because a CopyPut replaces whatever it covers: the 2 at 43, 161 starts 8
  // right of and 3 below the corner of the down.ima copy at 35, 158.
  UseSmallFont(saved);
  DrawLines({
      {{43, 161}, "2"},
      {{324, 236}, "3"},
      {{341, 397}, "4"},
      {{152, 129}, "1"},
  });
  SetColor(Black);
  RestoreFont(saved);

  WaitForKeyOrClick(kMessagePressToContinue);
}
