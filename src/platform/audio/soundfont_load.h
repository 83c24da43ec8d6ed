// Making the synthesiser and reading a soundfont into it, on the synth
// worker (synth_worker.h). The synthesiser never reaches for an audio
// device: the kit feeds its own. Its soundfont is read through file
// callbacks of our own, which give up as soon as the worker is stopped, so
// that the kit's shutdown never waits out a 150 MB read.
#pragma once

#include <fluidsynth.h>

#include <string>

namespace kit {

struct SynthMade {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};

// Once, on the game thread, before any synthesiser settings are made: the
// settings then name no audio driver's devices. Made with SDL's among them,
// they listed SDL's devices from the worker while the game thread might be
// freeing SDL's audio state.
void KeepFluidSynthOffAudioDevices();
// The settings a synthesiser is made with, at `rate` frames a second.
fluid_settings_t* NewSynthSettings(int rate);
// A synthesiser at `rate` holding the soundfont at `path`. None on failure,
// with the reason in `failure`, or with no reason when the worker was
// stopped meanwhile.
SynthMade MakeSynth(const std::string& path, int rate, std::string* failure);
void FreeSynth(const SynthMade& made);

}  // namespace kit
