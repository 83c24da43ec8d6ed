// The kit's two volume scales as gains on the samples.
#pragma once

namespace kit {

// Sound effects: 0..10000 (clamped), attenuated by (volume - 10000)
// hundredths of a decibel; 0 is silent.
float EffectGain(int volume);

// Music: 0..255 (clamped), on the effects' decibel curve with 255 as 10000,
// so an option step sounds the same on music and on effects; 0 is silent.
float MusicGain(int volume);

}  // namespace kit
