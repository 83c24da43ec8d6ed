/*
 * Renders notes as mono float samples at kSampleRate and writes them as 16-bit WAV or Ogg Vorbis,
 * or writes a tune straight to a one-track MIDI file. RenderTone and RenderTune both mix plucked
 * tones from AddPluck into a growing buffer. EncodeWav and EncodeOgg accept any such buffer, while
 * EncodeMidi works from the Tune alone.
 */
#include "encode_sound.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace standin {

namespace {

constexpr double kPi = 3.14159265358979323846;

void PutLe(Bytes& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

void PutBe(Bytes& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF);
}

// Writes a MIDI variable-length number: 7 bits per byte, most significant group first, with bit 7
// set on every byte but the last. For example, 200 becomes 0x81 0x48, and 0 becomes a single 0x00.
void PutVarLength(Bytes& out, uint32_t v) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = v & 0x7F;
    v >>= 7;
  } while (v != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

double KeyHertz(int key) {
  // Equal temperament with key 69 at 440 Hz, so key 60 gives about 261.6 Hz.
  return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// A plucked tone: a quick attack and an exponential fall, with one overtone
// so tones of different pitch are easy to tell apart by ear.
void AddPluck(std::vector<float>& out, size_t start, double hertz, double seconds) {
  const size_t count = static_cast<size_t>(seconds * kSampleRate);
  // Grows the buffer as needed and adds to what is already there, so overlapping notes mix.
  if (out.size() < start + count) out.resize(start + count, 0.0f);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double attack = std::min(1.0, t / 0.005);
    // A linear rise over 5 ms, then a fall to e^-4 (about 1.8%) by the note's end. Counting the
    // overtone, a single pluck stays within 0.45 * 1.3.
    const double envelope = attack * std::exp(-4.0 * t / seconds);
    const double wave = std::sin(2 * kPi * hertz * t) + 0.3 * std::sin(4 * kPi * hertz * t);
    out[start + i] += static_cast<float>(0.45 * envelope * wave);
  }
}

void AppendOggPage(Bytes& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<float> RenderTone(double hertz, double seconds) {
  std::vector<float> out;
  AddPluck(out, 0, hertz, seconds);
  return out;
}

std::vector<float> RenderTune(const Tune& tune) {
  // A quarter note lasts 60 / bpm seconds, so a sixteenth lasts 15 / bpm. At 120 bpm that is 0.125
  // s, and a 4-sixteenth note is 11025 samples.
  const double sixteenth = 15.0 / tune.beatsPerMinute;
  std::vector<float> out;
  size_t at = 0;
  for (const Note& note : tune.notes) {
    const double seconds = note.sixteenths * sixteenth;
    if (note.key > 0) AddPluck(out, at, KeyHertz(note.key), seconds);
    at += static_cast<size_t>(seconds * kSampleRate);
  }
  // Rests at the end add no samples of their own, so this pads them with silence.
  out.resize(std::max(out.size(), at), 0.0f);
  return out;
}

Bytes EncodeWav(const std::vector<float>& samples) {
  Bytes out = {'R', 'I', 'F', 'F'};
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  // 36 covers the WAVE tag, the 24-byte fmt chunk and the data chunk's 8-byte header.
  PutLe(out, 36 + dataSize, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kSampleRate, 4);
  PutLe(out, kSampleRate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataSize, 4);
  for (float s : samples) {
    // Each sample is clamped, scaled to plus or minus 32767, then masked to 16 bits, so -1.0 is
    // written as 0x8001.
    const int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLe(out, static_cast<uint32_t>(v) & 0xFFFF, 2);
  }
  return out;
}

Bytes EncodeOgg(const std::vector<float>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kSampleRate, 0.2f) != 0)
    throw std::runtime_error("Vorbis encoder set-up failed");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4B56);  // fixed serial: the output is deterministic

  Bytes out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);

  constexpr size_t kChunk = 1024;
  // The last pass writes 0 samples, which marks the end of the stream.
  for (size_t at = 0;; at += kChunk) {
    const size_t count = at < samples.size() ? std::min(kChunk, samples.size() - at) : 0;
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      std::copy(samples.begin() + at, samples.begin() + at + count, buffer[0]);
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    // Each analysed block may release several packets, and each packet may complete pages. Pageout
    // emits only full pages; the flush after the loop writes the last partial one.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) AppendOggPage(out, page);
      }
    }
    if (count == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendOggPage(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// Format 0, one track, 96 ticks per quarter note.
Bytes EncodeMidi(const Tune& tune) {
  constexpr int kTicksPerSixteenth = 24;
  Bytes track;
  PutVarLength(track, 0);
  track.insert(track.end(), {0xFF, 0x51, 0x03});
  // Set Tempo meta event, in microseconds per quarter note: 500000 at 120 bpm.
  PutBe(track, 60000000u / tune.beatsPerMinute, 3);
  PutVarLength(track, 0);
  track.push_back(0xC0);
  track.push_back(static_cast<uint8_t>(tune.program));
  uint32_t pending = 0;
  for (const Note& note : tune.notes) {
    const uint32_t ticks = note.sixteenths * kTicksPerSixteenth;
    if (note.key <= 0) {
      // A rest only lengthens the delay before the next note-on. For example, a rest of 2
      // sixteenths before a note gives a delta of 48 ticks.
      pending += ticks;
      continue;
    }
    PutVarLength(track, pending);
    track.insert(track.end(), {0x90, static_cast<uint8_t>(note.key), 96});
    PutVarLength(track, ticks);
    track.insert(track.end(), {0x80, static_cast<uint8_t>(note.key), 0});
    pending = 0;
  }
  // A trailing rest becomes the delay before End of Track.
  PutVarLength(track, pending);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  // The track is built first because the MTrk chunk header needs its byte length.
  Bytes out = {'M', 'T', 'h', 'd'};
  PutBe(out, 6, 4);
  PutBe(out, 0, 2);
  PutBe(out, 1, 2);
  PutBe(out, kTicksPerSixteenth * 4, 2);
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  PutBe(out, static_cast<uint32_t>(track.size()), 4);
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

}  // namespace standin
