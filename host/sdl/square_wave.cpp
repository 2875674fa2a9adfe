#include "host/sdl/square_wave.h"

#include <cmath>

namespace host {
namespace {

constexpr double kRampSeconds = 0.0015;

// The polynomial correction around a step of the naive square; t is the phase relative to the
// step, dt the phase advance of one sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void RenderSquareWave(SquareWave& wave, uint32_t targetHz, float* out, int frames) {
  // Frequencies at or past Nyquist cannot be shown and would only alias.
  double nyquist = wave.sampleRate / 2.0;
  bool audible = targetHz > 0 && targetHz < nyquist;
  if (audible) {
    if (wave.gain == 0.0f) wave.phase = 0.0;
    wave.hz = targetHz;
  }
  float targetGain = audible ? 1.0f : 0.0f;
  float step = static_cast<float>(1.0 / (kRampSeconds * wave.sampleRate));
  for (int i = 0; i < frames; ++i) {
    if (wave.gain < targetGain) {
      wave.gain = std::fmin(targetGain, wave.gain + step);
    } else if (wave.gain > targetGain) {
      wave.gain = std::fmax(targetGain, wave.gain - step);
    }
    if (wave.gain == 0.0f || wave.hz <= 0.0) {
      out[i] = 0.0f;
      continue;
    }
    double dt = wave.hz / wave.sampleRate;
    double value = wave.phase < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(wave.phase, dt);
    value -= PolyBlep(std::fmod(wave.phase + 0.5, 1.0), dt);
    out[i] = static_cast<float>(value) * wave.amplitude * wave.gain;
    wave.phase += dt;
    if (wave.phase >= 1.0) wave.phase -= 1.0;
  }
}

}  // namespace host
