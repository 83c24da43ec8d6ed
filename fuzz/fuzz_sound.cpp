// Any bytes through the sound decoding: whole as a sound effect, streamed
// as looping music, and checked as a MIDI file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/midi_file.h"
#include "platform/audio/music_stream.h"
#include "platform/audio/sound_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string why;
  kit::DecodedSound sound;
  kit::DecodeSound(bytes, 44100, &sound, &why);

  if (auto source = kit::OpenPcmSource(bytes, &why)) {
    kit::MusicStream stream(std::move(source), 48000, true);
    std::vector<float> out(8192 * 2);
    for (int round = 0; round < 3; ++round) {
      stream.Feed();
      stream.MixOnto(out.data(), 8192, 1.0f);
    }
  }

  size_t offset = 0;
  size_t length = 0;
  kit::FindMidiFile(data, size, &offset, &length);
  return 0;
}
