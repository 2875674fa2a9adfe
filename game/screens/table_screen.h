// The table screen and the pieces of it that are redrawn in place.
#pragma once

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

void DrawTableScreen();
void DrawTableFrame();
void DrawButtonBar();
void DrawScoreCaption();
void ShowScore();
void ShowSoundState();
void DrawCreditLabel();
