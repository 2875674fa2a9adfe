// Lays out every face (the 52 cards, the joker and the back) on the green table and snaps it to
// card_sheet.png in the directory given as the first argument, for looking at the art.
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/cards/card_images.h"
#include "game/cards/card_painters.h"
#include "game/platform/console.h"
#include "game/platform/graphics.h"
#include "host/host.h"

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : ".";
  host::Options options;
  options.headless = true;
  options.scriptText = "wait 10\nsnap card_sheet.png\n";
  options.outputDirectory = directory;
  options.mousePresent = false;
  host::Init(options);
  InitConsole();
  int16_t driver = VGA;
  int16_t mode = VGAHi;
  InitGraph(driver, mode, "");
  InitCardImages();

  SetFillStyle(SolidFill, 2);
  Bar(0, 0, 639, 479);
  // Eleven to a row: each suit from 2 to ace, then the joker and the back.
  const uint8_t ranks[13] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 'J', 'Q', 'K', 'A'};
  int place = 0;
  auto next = [&place](int16_t& x, int16_t& y) {
    x = static_cast<int16_t>(1 + (place % 11) * 58);
    y = static_cast<int16_t>(8 + (place / 11) * 94);
    ++place;
  };
  int16_t x = 0;
  int16_t y = 0;
  for (uint8_t suit = 1; suit <= 4; ++suit) {
    for (uint8_t rank : ranks) {
      next(x, y);
      PaintCard(Card{suit, rank}, x, y);
    }
  }
  next(x, y);
  PaintCard(JokerCard, x, y);
  next(x, y);
  PaintCardBack(x, y);
  Delay(20);
  host::Exit(0);
}
