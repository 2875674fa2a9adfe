// The pictures of the table.
#pragma once

#include <cstdint>

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

// The values index kPictureNames in table_pictures.cpp, so a new picture goes at the same place in
// both lists.
enum class TablePicture : uint8_t {
  SideLettering,
  CoinSlot,
  NeutralFace,
  SadFace,
  SmilingFace,
  GameNameLogo,
  TableLogo,
};

void InitTablePictures();
const uint8_t* TablePictureImage(TablePicture picture);
void PutTablePicture(TablePicture picture, int16_t x, int16_t y);
