// The 43 sound effects: short plucked tones, each a semitone above the one
// before, so every effect is told apart by ear.
#include <cmath>
#include <string>

#include "catalogue.h"
#include "encode_sound.h"

namespace {

// A sound's position in this list sets its pitch and length below.
constexpr const char* kSoundNames[43] = {
    "block",  "bomb",    "enter",   "dash",     "cancel",  "hit",         "hit_knife", "item",
    "nidle",  "select",  "shot",    "spell",    "wall",    "shot_m",      "shot_c",    "hit_b",
    "down",   "shot_b",  "c_spell", "dorodoro", "jump",    "tesh",        "syun1",     "syun2",
    "syun3",  "syun4",   "telepo",  "zan",      "out",     "spell_break", "e1",        "e2",
    "e3",     "e4",      "e5",      "shot_d",   "shot_m2", "shot_r",      "shot_r2",   "dash2",
    "shot_n", "shot_n2", "bat",
};

}  // namespace

void AddFamily_sounds(standin::Catalogue& catalogue) {
  // The bound of 43 must match kSoundNames' length.
  for (int id = 0; id < 43; ++id) {
    // A semitone per id above 220 Hz: id 12 gives 440 Hz, id 42 about 2489 Hz.
    const double hertz = 220.0 * std::pow(2.0, id / 12.0);
    // Lengths cycle every five ids, 0.12 to 0.20 s; id 7 gives 0.16 s.
    const double seconds = 0.12 + 0.02 * (id % 5);
    catalogue.AddFile(std::string("Resource\\SE\\") + kSoundNames[id] + ".wav",
                      [hertz, seconds](const standin::Entry&) {
                        // Captured by value, so each entry renders its own tone.
                        return standin::EncodeWav(standin::RenderTone(hertz, seconds));
                      });
  }
}
