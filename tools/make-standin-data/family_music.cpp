// The music files the game names: short tunes of our own as Ogg Vorbis, WAV
// or standard MIDI, whatever the .bgm name says, so the kit must tell them by
// content.
#include <string>
#include <vector>

#include "catalogue.h"
#include "encode_sound.h"

namespace {

enum class Kind { kWav, kOgg, kMidi };

struct Track {
  const char* number;
  Kind kind;
  int root;     // MIDI key the tune is built on
  int program;  // General MIDI instrument for the MIDI files
  int beatsPerMinute;
};

constexpr Track kTracks[] = {
    {"00", Kind::kWav, 72, 0, 160},   {"01", Kind::kOgg, 60, 0, 120},
    {"02", Kind::kMidi, 67, 56, 132}, {"03", Kind::kOgg, 57, 0, 140},
    {"05", Kind::kMidi, 62, 80, 150}, {"06", Kind::kWav, 55, 0, 126},
    {"08", Kind::kOgg, 64, 0, 144},   {"21", Kind::kMidi, 59, 48, 100},
    {"22", Kind::kWav, 53, 0, 110},
};

// A broken chord up and a step-wise line down: two bars on the track's root.
standin::Tune TuneFor(const Track& track) {
  const int steps[] = {0, 4, 7, 12, 7, 4, 0, -1, 11, 9, 7, 5, 4, 2, 0, -1};
  standin::Tune tune;
  tune.beatsPerMinute = track.beatsPerMinute;
  tune.program = track.program;
  for (int step : steps)
    tune.notes.push_back(step < 0 ? standin::Note{0, 2} : standin::Note{track.root + step, 2});
  return tune;
}

}  // namespace

void AddFamily_music(standin::Catalogue& catalogue) {
  for (const Track& track : kTracks) {
    catalogue.AddFile(std::string("Resource\\Bgm\\") + track.number + ".bgm",
                      [track](const standin::Entry&) {
                        const standin::Tune tune = TuneFor(track);
                        switch (track.kind) {
                          case Kind::kWav:
                            return standin::EncodeWav(standin::RenderTune(tune));
                          case Kind::kOgg:
                            return standin::EncodeOgg(standin::RenderTune(tune));
                          case Kind::kMidi:
                            break;
                        }
                        return standin::EncodeMidi(tune);
                      });
  }
}
