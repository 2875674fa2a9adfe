#include "host/sdl/tone_schedule.h"

#include <algorithm>

namespace host {

void ToneSchedule::Configure(int rate, int lead) {
  std::lock_guard<std::mutex> lock(mutex);
  sampleRate = rate;
  leadSamples = lead;
  changes.clear();
  position = 0;
  anchored = false;
  soundingHz = 0;
}

void ToneSchedule::Push(uint32_t hz, int64_t stampUs) {
  std::lock_guard<std::mutex> lock(mutex);
  changes.push_back({hz, stampUs});
}

void ToneSchedule::Render(SquareWave& wave, float* out, int frames, int64_t nowUs) {
  std::lock_guard<std::mutex> lock(mutex);
  const int64_t end = position + frames;
  int64_t at = position;
  while (!changes.empty()) {
    const Change change = changes.front();
    // Where the wall clock puts the change: a lead after its stamp.
    const int64_t byClock = position + leadSamples - SamplesOf(nowUs - change.stampUs);
    if (!anchored) {
      anchored = true;
      anchorSample = std::max(at, byClock);
      anchorUs = change.stampUs;
    }
    int64_t target = anchorSample + SamplesOf(change.stampUs - anchorUs);
    // Too late to keep its distance from the last change, or so far ahead that the device's
    // clock has run away from the program's: it starts a new run of changes where it can.
    const int64_t slack = leadSamples + sampleRate / 10;
    if (target < at || target > byClock + slack) {
      target = std::clamp(byClock, at, byClock + slack);
      anchorSample = target;
      anchorUs = change.stampUs;
    }
    if (target >= end) break;
    RenderSquareWave(wave, soundingHz, out + (at - position), static_cast<int>(target - at));
    at = target;
    soundingHz = change.hz;
    lastChangeSample = target;
    changes.pop_front();
  }
  RenderSquareWave(wave, soundingHz, out + (at - position), static_cast<int>(end - at));
  position = end;
  // After a while of silence the next sound needs no distance to the last one.
  if (changes.empty() && soundingHz == 0 && position - lastChangeSample > sampleRate / 5) {
    anchored = false;
  }
}

}  // namespace host
