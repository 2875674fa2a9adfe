// The speaker effects; each is silent and instant unless soundOn is exactly 1.
#pragma once

void PlayClick();
void PlayErrorBuzz();
void PlayLoseBuzz();
void PlayWinTune();
void StartTone();
void StopTone();
