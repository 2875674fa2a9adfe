// The speaker effects; each is silent and instant unless soundOn is exactly 1.
#pragma once

#include "game/layer.h"

ZORVADEK_LAYER(SCREENS);

void PlayClick();
void PlayErrorBuzz();
void PlayLoseBuzz();
void PlayWinTune();
void StartTone();
void StopTone();
