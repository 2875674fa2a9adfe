#include "host/sdl/tone_schedule.h"

#include <algorithm>

namespace host {

void ToneSchedule::Configure(int sampleRate, int leadSamples) {
  std::lock_guard<std::mutex> lock(mutex_);
  sampleRate_ = sampleRate;
  leadSamples_ = leadSamples;
  changes_.clear();
  position_ = 0;
  anchored_ = false;
  hz_ = 0;
}

void ToneSchedule::Push(uint32_t hz, int64_t stampUs) {
  std::lock_guard<std::mutex> lock(mutex_);
  changes_.push_back({hz, stampUs});
}

void ToneSchedule::Render(SquareWave& wave, float* out, int frames, int64_t nowUs) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int64_t end = position_ + frames;
  int64_t at = position_;
  while (!changes_.empty()) {
    const Change change = changes_.front();
    // Where the wall clock puts the change: a lead after its stamp.
    const int64_t byClock = position_ + leadSamples_ - SamplesOf(nowUs - change.stampUs);
    if (!anchored_) {
      anchored_ = true;
      anchorSample_ = std::max(at, byClock);
      anchorUs_ = change.stampUs;
    }
    int64_t target = anchorSample_ + SamplesOf(change.stampUs - anchorUs_);
    // Too late to keep its distance from the last change, or so far ahead that the device's
    // clock has run away from the program's: it starts a new run of changes where it can.
    const int64_t slack = leadSamples_ + sampleRate_ / 10;
    if (target < at || target > byClock + slack) {
      target = std::clamp(byClock, at, byClock + slack);
      anchorSample_ = target;
      anchorUs_ = change.stampUs;
    }
    if (target >= end) break;
    RenderSquareWave(wave, hz_, out + (at - position_), static_cast<int>(target - at));
    at = target;
    hz_ = change.hz;
    lastChangeSample_ = target;
    changes_.pop_front();
  }
  RenderSquareWave(wave, hz_, out + (at - position_), static_cast<int>(end - at));
  position_ = end;
  // After a while of silence the next sound needs no distance to the last one.
  if (changes_.empty() && hz_ == 0 && position_ - lastChangeSample_ > sampleRate_ / 5) {
    anchored_ = false;
  }
}

}  // namespace host
