/*
 * Tells a sound file's format from its first bytes and opens a decoder for it. SniffSoundFormat
 * checks fixed tags at fixed offsets, OpenPcmSource hands the bytes to the WAV, Ogg Vorbis or MP3
 * reader by that result, and IsPlayableLayout holds the channel and rate limits that the Vorbis
 * reader checks its stream against.
 */
#include <cstring>

#include "platform/audio/mp3_source.h"
#include "platform/audio/pcm_source.h"
#include "platform/audio/vorbis_source.h"
#include "platform/audio/wav_source.h"

namespace kit {

namespace {

// True only when the whole tag fits in the data from offset: a 10-byte buffer never matches a
// 4-byte tag at 8, since 10 < 12, so a short file fails here and is never read past its end.
bool StartsWith(const uint8_t* data, size_t size, size_t offset, const char* tag) {
  size_t length = std::strlen(tag);
  return size >= offset + length && std::memcmp(data + offset, tag, length) == 0;
}

}  // namespace

SoundFormat SniffSoundFormat(const uint8_t* data, size_t size) {
  if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WAVE"))
    return SoundFormat::kWav;
  // RIFF files differ by the form type at offset 8, so both tags must match.
  if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "RMID"))
    return SoundFormat::kMidi;
  if (StartsWith(data, size, 0, "MThd")) return SoundFormat::kMidi;
  if (StartsWith(data, size, 0, "OggS")) return SoundFormat::kOggVorbis;
  // The MP3 test runs only after every fixed tag has missed.
  if (LooksLikeMp3(data, size)) return SoundFormat::kMp3;
  return SoundFormat::kUnknown;
}

// On refusal the reason goes to why, which must not be null.
bool IsPlayableLayout(int64_t channels, int64_t rate, std::string* why) {
  if (channels < 1 || channels > 2) {
    *why = "unsupported channel count " + std::to_string(channels);
    return false;
  }
  if (rate < kMinSoundRate || rate > kMaxSoundRate) {
    *why = "unsupported rate " + std::to_string(rate) + " Hz (" + std::to_string(kMinSoundRate) +
           " to " + std::to_string(kMaxSoundRate) + " play)";
    return false;
  }
  return true;
}

std::unique_ptr<PcmSource> OpenPcmSource(std::vector<uint8_t> bytes, std::string* why) {
  switch (SniffSoundFormat(bytes.data(), bytes.size())) {
    case SoundFormat::kWav:
      return OpenWavSource(std::move(bytes), why);
    case SoundFormat::kOggVorbis:
      return OpenVorbisSource(std::move(bytes), why);
    case SoundFormat::kMp3:
      return OpenMp3Source(std::move(bytes), why);
    // MIDI is recognised but refused here, with its own reason rather than the general one below.
    case SoundFormat::kMidi:
      *why = "a MIDI file plays only as music";
      return nullptr;
    case SoundFormat::kUnknown:
      break;
  }
  *why = "not a WAV, Ogg Vorbis or MP3 file";
  return nullptr;
}

}  // namespace kit
