// Tone changes stamped with the program's clock, played at their exact distance from each other
// in the sample stream: a tone the program holds for 30 ms lasts 30 ms of samples even when the
// program's call that ends it comes late, as long as it comes within the lead.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "host/sdl/square_wave.h"

namespace host {

class ToneSchedule {
 public:
  // lead: how many samples a change waits before it sounds, the lateness it absorbs.
  void Configure(int rate, int lead);
  // From the program's thread: the tone becomes hz (0 is silence) at stampUs.
  void Push(uint32_t hz, int64_t stampUs);
  // From the audio thread: the next frames samples; nowUs is the clock of Push's stamps at the
  // moment the first of them is handed to the device.
  void Render(SquareWave& wave, float* out, int frames, int64_t nowUs);

 private:
  struct Change {
    uint32_t hz;
    int64_t stampUs;
  };
  int64_t SamplesOf(int64_t us) const { return us * sampleRate / 1'000'000; }

  std::mutex mutex;
  std::deque<Change> changes;
  int sampleRate = 48000;
  int64_t leadSamples = 0;
  // Audio thread only.
  int64_t position = 0;
  bool anchored = false;
  int64_t anchorSample = 0;
  int64_t anchorUs = 0;
  int64_t lastChangeSample = 0;
  uint32_t soundingHz = 0;
};

}  // namespace host
