// The speaker: a band-limited square wave that keeps its phase across frequency changes and fades
// in and out over a millisecond or two, so starts, stops and changes do not click.
#pragma once

#include <cstdint>

namespace host {

struct SquareWave {
  int sampleRate = 48000;
  float amplitude = 0.2f;
  double phase = 0.0;  // 0..1, one cycle
  double hz = 0.0;     // the frequency being played, kept while fading out
  float gain = 0.0f;   // 0..1, follows the ramp
};

// Renders frames samples for the requested frequency (0 is silence) into out.
void RenderSquareWave(SquareWave& wave, uint32_t targetHz, float* out, int frames);

}  // namespace host
