/*
 * Makes tones by starting the speaker, blocking in Delay and stopping it, so the game stands still
 * while an effect plays; only StartTone returns with its tone still sounding, until StopTone.
 */
#include "game/screens/sounds.h"

#include <cstdint>

#include "game/engine/game_state.h"
#include "game/platform/console.h"

namespace {

constexpr uint16_t kBuzzHertz = 200;

bool SoundOn() {
  return gameState.soundOn == 1;
}

// The speaker is started again at every step, so a steady tone lasts steps x milliseconds.
void Buzz(int steps, uint16_t milliseconds) {
  for (int step = 0; step < steps; ++step) {
    Sound(kBuzzHertz);
    Delay(milliseconds);
  }
  NoSound();
}

}  // namespace

void PlayClick() {
  if (SoundOn()) Buzz(3, 10);
}

void PlayErrorBuzz() {
  if (SoundOn()) Buzz(5, 100);
}

void PlayLoseBuzz() {
  if (SoundOn()) Buzz(20, 100);
}

void PlayWinTune() {
  if (!SoundOn()) return;
  // Each round steps through 210, 220, 230 and 240 hertz for 200 ms each, then rests 800 ms: about
  // 4.8 seconds for the three rounds.
  for (int round = 0; round < 3; ++round) {
    for (int step = 1; step <= 4; ++step) {
      Sound(static_cast<uint16_t>(200 + 10 * step));
      Delay(200);
    }
    NoSound();
    for (int pause = 0; pause < 4; ++pause) Delay(200);
    NoSound();
  }
}

void StartTone() {
  if (SoundOn()) Sound(kBuzzHertz);
}

void StopTone() {
  if (SoundOn()) NoSound();
}
