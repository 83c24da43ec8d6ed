/*
 * Maps the kit's effect and music volumes to linear sample gains on one decibel curve.
 */
#include "platform/audio/volume_curve.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kFullEffectVolume = 10000.0;
constexpr int kFullMusicVolume = 255;

double GainForHundredthsOfDecibel(double attenuation) {
  // The attenuation over 2000 is the power of ten: -2000 (effect volume 8000) gives 0.1, and 0
  // gives 1.
  return std::pow(10.0, attenuation / 2000.0);
}

}  // namespace

float EffectGain(int volume) {
  volume = std::clamp(volume, 0, 10000);
  // The bottom of the scale is silence, as the options screen's 0 promises.
  if (volume == 0) return 0.0f;
  return static_cast<float>(GainForHundredthsOfDecibel(volume - kFullEffectVolume));
}

float MusicGain(int volume) {
  volume = std::clamp(volume, 0, kFullMusicVolume);
  if (volume == 0) return 0.0f;
  // Rescaled onto the effect scale: 128 becomes about 5020, near -49.8 dB, a gain of about 0.0032.
  double scaled = volume * kFullEffectVolume / kFullMusicVolume;
  return static_cast<float>(GainForHundredthsOfDecibel(scaled - kFullEffectVolume));
}

}  // namespace kit
