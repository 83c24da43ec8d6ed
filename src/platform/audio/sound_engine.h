// The kit's sound state behind the kit.h sound operations: the device rate,
// the mixer, the loaded sounds and the thread that keeps the streams fed.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/audio/music_stream.h"
#include "platform/audio/sound_decode.h"
#include "platform/handle_table.h"

namespace kit {

// A loaded sound effect: its samples in the mixer's format, stereo at
// SoundRate(), shared with the other loads of the same file.
struct LoadedSound {
  std::shared_ptr<const DecodedSound> decoded;
  float gain = 1.0f;
};

// The loaded sounds by handle (game thread only).
HandleTable<LoadedSound>& LoadedSounds();

// The music as the game last set it through kit.h: the piece asked for (its
// game path; empty once stopped), whether it loops, whether it could be
// opened and plays, and the volume 0-255.
struct MusicRequest {
  std::string path;
  bool loop = false;
  bool playing = false;
  int volume = 255;
};
MusicRequest& RequestedMusic();

// The mixer that the kit.h operations drive.
Mixer& SoundMixer();
// The device rate sounds are decoded for (a fixed rate while no device is
// open, so loading works the same without sound).
int SoundRate();
// Opens the music or file-sound stream of a game file: Ogg, WAV, MP3 or
// MIDI, told by content. Null after one log line when it cannot play.
std::unique_ptr<MusicStream> OpenMusicFile(const char* path, bool loop);
// Looks at the game folder's music files on the synth worker: when one is
// a standard MIDI file, the soundfont is read from now on.
void PrepareMusicFolder(const char* folder);

}  // namespace kit
