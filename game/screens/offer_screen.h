// The product offer shown at start-up under /SG.
#pragma once

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

void ShowOfferScreen();
