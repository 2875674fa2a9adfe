/*
 * Turns the hex text of the table pictures into images the first time one is wanted and keeps them
 * in pictures, so that later requests reuse the decoded bytes.
 */
#include "game/screens/table_pictures.h"

#include <array>
#include <string_view>
#include <vector>

#include "game/platform/graphics.h"
#include "game/toolkit/hex_picture.h"
#include "table_picture_sources.h"

namespace {

// In the order of TablePicture, whose value is the index: CoinSlot is 1 and finds coin_slot.
constexpr std::array<std::string_view, 7> kPictureNames = {
    "side_lettering", "coin_slot",      "neutral_face", "sad_face",
    "smiling_face",   "game_name_logo", "table_logo",
};

std::array<std::vector<uint8_t>, kPictureNames.size()> pictures;

std::string_view SourceOf(std::string_view name) {
  for (const auto& [stem, text] : kTablePictureSources) {
    if (stem == name) return text;
  }
  return {};
}

}  // namespace

void InitTablePictures() {
  for (size_t i = 0; i < kPictureNames.size(); ++i) {
    // Makes repeated calls cheap and keeps pointers already handed out valid.
    if (!pictures[i].empty()) continue;
    std::string_view text = SourceOf(kPictureNames[i]);
    if (!text.empty()) pictures[i] = ImageFromHex(kPictureNames[i], text);
  }
}

const uint8_t* TablePictureImage(TablePicture picture) {
  InitTablePictures();
  const auto& image = pictures[static_cast<size_t>(picture)];
  // A picture without a source gives null, and PutTablePicture then draws nothing.
  return image.empty() ? nullptr : image.data();
}

void PutTablePicture(TablePicture picture, int16_t x, int16_t y) {
  if (const uint8_t* image = TablePictureImage(picture)) PutImage(x, y, image, CopyPut);
}
