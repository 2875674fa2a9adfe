// Help pages, pay table, statistics and the About box.
#pragma once

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

void ShowHelpPages();
void ShowPayTable();
void ShowStatistics();
void ShowAboutBox();
