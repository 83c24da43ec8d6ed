/*
 * Builds the sound files the kit's tests load, as byte vectors, and measures the float samples the
 * mixer gives back. Each format's Make...Piece function lays tones end to end through Interleaved,
 * which takes every part's channel count from parts[0]. The WAV path packs those samples as PCM
 * and wraps them with WavFile and FmtChunk. The Ogg path hands planar floats to libvorbis and
 * collects libogg pages through PutPages, and the MP3 path runs them through LAME. The two
 * measures read frames of interleaved stereo floats, left at even indices and right at odd.
 */
#include "platform/sound_fixtures.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace sound_fixtures {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Writes the low `bytes` bytes of value, least significant first; PutLe(out, 0x1234, 2) appends
// 0x34 0x12.
void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes the same bytes most significant first, as the MIDI headers need; PutBe(out, 6, 4) appends
// 00 00 00 06.
void PutBe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads exactly four characters of tag and writes no terminator.
void PutTag(std::vector<uint8_t>* out, const char* tag) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

int FrameCount(const Tone& tone) {
  // Rounds rather than truncates, so 44100 Hz for 0.25 s gives 11025 frames.
  return static_cast<int>(std::lround(tone.rate * tone.seconds));
}

// Channel c of frame n: the right channel is a fifth above the left, so a
// swap or a copy of one side into the other shows.
double ToneSample(const Tone& tone, int n, int c) {
  double frequency = tone.frequency * (c == 0 ? 1.0 : 1.5);
  return tone.amplitude * std::sin(kTwoPi * frequency * n / tone.rate);
}

// The parts one after another, in frames of the first part's channels.
std::vector<double> Interleaved(const std::vector<Tone>& parts) {
  std::vector<double> samples;
  // Each part starts again at n = 0, so every part begins at phase zero.
  for (const Tone& part : parts)
    for (int n = 0; n < FrameCount(part); ++n)
      for (int c = 0; c < parts[0].channels; ++c) samples.push_back(ToneSample(part, n, c));
  return samples;
}

// The format chunk's body: the plain 16 bytes, or the extensible 40 whose
// subformat carries the encoding.
std::vector<uint8_t> FmtChunk(int format, int rate, int channels, int bits, bool extensible) {
  std::vector<uint8_t> out;
  // A plain header stores format here; an extensible one stores the extensible tag and moves
  // format into the subformat below.
  PutLe(&out, extensible ? 0xFFFE : format, 2);
  PutLe(&out, channels, 2);
  PutLe(&out, rate, 4);
  // Bytes per second and then bytes per frame: 44100 Hz, one channel and 16 bits give 88200 and 2.
  PutLe(&out, rate * channels * bits / 8, 4);
  PutLe(&out, channels * bits / 8, 2);
  PutLe(&out, bits, 2);
  if (!extensible) return out;
  // 22 extension bytes bring the body to 16 + 2 + 22 = 40.
  PutLe(&out, 22, 2);                         // the extension's size
  PutLe(&out, bits, 2);                       // valid bits
  PutLe(&out, channels == 1 ? 0x4 : 0x3, 4);  // front centre, or front left and right
  PutLe(&out, format, 2);
  // The rest of the subformat's GUID, the same for every encoding.
  static constexpr uint8_t kGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  out.insert(out.end(), std::begin(kGuidTail), std::end(kGuidTail));
  return out;
}

std::vector<uint8_t> WavFile(int rate, int channels, int bits, const std::vector<uint8_t>& data,
                             int format = 1, bool extensible = false) {
  const std::vector<uint8_t> fmt = FmtChunk(format, rate, channels, bits, extensible);
  std::vector<uint8_t> out;
  PutTag(&out, "RIFF");
  // The RIFF size counts everything after its own field: "WAVE", the fmt chunk's 8-byte head and
  // body, and the data chunk's head and body. A 16-byte fmt body with 1000 data bytes gives 1036.
  PutLe(&out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
  PutTag(&out, "WAVE");
  PutTag(&out, "fmt ");
  PutLe(&out, static_cast<uint32_t>(fmt.size()), 4);
  out.insert(out.end(), fmt.begin(), fmt.end());
  PutTag(&out, "data");
  PutLe(&out, static_cast<uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// With flush false only full pages come out, so packets can gather. With flush true whatever is
// buffered is forced onto pages, which puts the three headers on pages of their own and writes the
// stream's last page.
void PutPages(ogg_stream_state* stream, std::vector<uint8_t>* out, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
  }
}

}  // namespace

std::vector<uint8_t> MakeWav(const Tone& tone, int bits) {
  return MakeWavPiece(std::vector<Tone>{tone}, bits);
}

std::vector<uint8_t> MakeWavPiece(const std::vector<Tone>& parts, int bits) {
  std::vector<uint8_t> data;
  for (double v : Interleaved(parts)) {
    if (bits == 8)
      data.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
    else
      PutLe(&data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
  }
  // Rate and channels come only from the first part.
  return WavFile(parts[0].rate, parts[0].channels, bits, data);
}

std::vector<uint8_t> MakeWavOfSamples(const RawSamples& raw) {
  std::vector<uint8_t> data;
  // Writes only the low bits/8 bytes of each word, so for 24 bits 0x00123456 becomes 56 34 12.
  for (const uint32_t sample : raw.samples) PutLe(&data, sample, raw.bits / 8);
  // The rate is fixed at 8000 Hz whatever the format.
  return WavFile(8000, raw.channels, raw.bits, data, raw.format, raw.extensible);
}

uint32_t FloatBits(float value) {
  uint32_t bits = 0;
  // Copies the float's bytes rather than converting its value, so 1.0f gives 0x3F800000.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

int16_t RampValue(int n, int period) {
  // Rises in period steps from 16384/period up to 16384 and then starts again. With period 4, n =
  // 0..3 gives 4096, 8192, 12288 and 16384.
  return static_cast<int16_t>((n % period + 1) * 16384 / period);
}

float RampSample(int n, int period) {
  // Scales by 1/32768, so the ramp spans (0, 0.5].
  return RampValue(n, period) / 32768.0f;
}

std::vector<uint8_t> MakeRampWav(int rate, int frames, int period) {
  std::vector<uint8_t> data;
  for (int n = 0; n < frames; ++n) PutLe(&data, static_cast<uint16_t>(RampValue(n, period)), 2);
  return WavFile(rate, 1, 16, data);
}

std::vector<uint8_t> MakeOgg(const Tone& tone) {
  return MakeOggPiece(std::vector<Tone>{tone});
}

std::vector<uint8_t> MakeOggPiece(const std::vector<Tone>& parts) {
  return MakeOggDeclaringRate(parts, static_cast<uint32_t>(parts[0].rate));
}

std::vector<uint8_t> MakeOggDeclaringRate(const std::vector<Tone>& parts, uint32_t declaredRate) {
  const int channels = parts[0].channels;
  vorbis_info info;
  vorbis_info_init(&info);
  // Encodes at the true rate with VBR quality 0.4; only the declared rate in the header is changed
  // below.
  vorbis_encode_init_vbr(&info, channels, parts[0].rate, 0.4f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  // The identification header: packet type, "vorbis", version, channels,
  // then the rate; the page checksums are worked out after it is written.
  std::vector<uint8_t> identification(header.packet, header.packet + header.bytes);
  // Byte 12 comes after the 1-byte packet type, the 6 bytes "vorbis", the 4-byte version and the
  // 1-byte channel count. The rate is written little-endian.
  for (int i = 0; i < 4; ++i)
    identification[12 + i] = static_cast<uint8_t>(declaredRate >> (8 * i));
  // The patched copy goes into the stream, so the page checksums are computed over the declared
  // rate.
  header.packet = identification.data();
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  std::vector<uint8_t> out;
  PutPages(&stream, &out, true);

  std::vector<double> samples = Interleaved(parts);
  int frames = static_cast<int>(samples.size()) / channels;
  float** planes = vorbis_analysis_buffer(&dsp, frames);
  for (int n = 0; n < frames; ++n)
    for (int c = 0; c < channels; ++c) planes[c][n] = static_cast<float>(samples[n * channels + c]);
  vorbis_analysis_wrote(&dsp, frames);
  // A write of zero frames marks the end of the stream, so the last blocks come out of the loop
  // below.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  // Each analysed block can yield several packets or none; pages are taken as they fill.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      PutPages(&stream, &out, false);
    }
  }
  PutPages(&stream, &out, true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<uint8_t> MakeMp3(const Tone& tone) {
  return MakeMp3Piece(std::vector<Tone>{tone});
}

std::vector<uint8_t> MakeMp3Piece(const std::vector<Tone>& parts) {
  const int channels = parts[0].channels;
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, parts[0].rate);
  lame_set_out_samplerate(lame, parts[0].rate);
  lame_set_num_channels(lame, channels);
  // Encodes at a constant 96 kbit/s, with input and output at the same rate so no resampling hides
  // the tone.
  lame_set_mode(lame, channels == 1 ? MONO : STEREO);
  lame_set_brate(lame, 96);
  lame_set_quality(lame, 5);
  lame_init_params(lame);
  std::vector<double> samples = Interleaved(parts);
  int frames = static_cast<int>(samples.size()) / channels;
  std::vector<short> left(frames), right(frames);
  for (int n = 0; n < frames; ++n) {
    left[n] = static_cast<short>(std::lround(samples[n * channels] * 32767));
    // Takes the last channel, so for mono both arrays hold the one channel.
    right[n] = static_cast<short>(std::lround(samples[n * channels + channels - 1] * 32767));
  }
  // Room for the encoded frames plus the flush: 44100 frames give 55125 + 7200 = 62325 bytes.
  std::vector<uint8_t> out(frames * 5 / 4 + 7200);
  int written = lame_encode_buffer(lame, left.data(), right.data(), frames, out.data(),
                                   static_cast<int>(out.size()));
  written += lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
  out.resize(static_cast<size_t>(written));
  // The first frame was kept free for the tag that says how long the sound
  // is, so decoders trim the encoder's padding.
  uint8_t tag[2880];
  size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  // The min keeps the copy within an output shorter than the tag.
  std::memcpy(out.data(), tag, std::min(tagSize, out.size()));
  lame_close(lame);
  return out;
}

std::vector<uint8_t> MakeOggDamagedPartWay() {
  // Three tones of 3 s come to a few audio pages; the page before the last
  // is damaged, so the first ones play.
  std::vector<uint8_t> ogg =
      MakeOggPiece({{22050, 1, 3.0, 440}, {22050, 1, 3.0, 660}, {22050, 1, 3.0, 880}});
  std::vector<size_t> pages;
  // Walks the pages: byte 26 of each 27-byte page header is its segment count, and the segment
  // table after it gives the body length.
  for (size_t at = 0; at + 27 <= ogg.size();) {
    pages.push_back(at);
    size_t body = 0;
    for (int i = 0; i < ogg[at + 26]; ++i) body += ogg[at + 27 + i];
    at += 27 + ogg[at + 26] + body;
  }
  // Damages the page before the last, at the byte halfway between its start and the last page's
  // start. The pages before it still pass their checksums.
  const size_t damaged = pages[pages.size() - 2];
  ogg[(damaged + pages.back()) / 2] ^= 0x5A;
  return ogg;
}

std::vector<uint8_t> MakeMp3DamagedPartWay() {
  std::vector<uint8_t> mp3 = MakeMp3({22050, 1, 2.0});
  // Inserts 4096 zero bytes a third of the way in, between encoded data, without changing any byte
  // around them.
  mp3.insert(mp3.begin() + static_cast<ptrdiff_t>(mp3.size() / 3), 4096, 0);
  return mp3;
}

std::vector<uint8_t> MakeMidi(double seconds) {
  const int division = 480;  // ticks per quarter note; 120 beats a minute
  // At 120 beats a minute a second is two quarter notes: 0.5 s gives 480 ticks.
  uint32_t ticks = static_cast<uint32_t>(seconds * 2 * division);
  // Delta 0, program change to program 0 on channel 0, delta 0, then note on for key 60 at
  // velocity 100.
  std::vector<uint8_t> track = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100};
  // The delta time as a variable-length number.
  std::vector<uint8_t> delta = {static_cast<uint8_t>(ticks & 0x7F)};
  // Seven bits per byte, high groups first with the top bit set: 480 ticks becomes 0x83 0x60.
  for (ticks >>= 7; ticks; ticks >>= 7) delta.insert(delta.begin(), 0x80 | (ticks & 0x7F));
  track.insert(track.end(), delta.begin(), delta.end());
  track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out;
  PutTag(&out, "MThd");
  // Header length 6, format 0, one track, then the division.
  PutBe(&out, 6, 4);
  PutBe(&out, 0, 2);
  PutBe(&out, 1, 2);
  PutBe(&out, division, 2);
  PutTag(&out, "MTrk");
  PutBe(&out, static_cast<uint32_t>(track.size()), 4);
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

Measure MeasureStereo(const std::vector<float>& samples, size_t first, size_t count) {
  Measure m;
  double sumLeft = 0, sumRight = 0;
  // Stops at the end of the samples even when count asks for more frames.
  for (size_t i = first; i < first + count && i * 2 + 1 < samples.size(); ++i) {
    float l = samples[i * 2], r = samples[i * 2 + 1];
    sumLeft += l * l;
    sumRight += r * r;
    m.peak = std::max({m.peak, std::fabs(double{l}), std::fabs(double{r})});
    // A crossing is a change of sign of the left channel between neighbouring frames; zero counts
    // as positive.
    if (i > first && (l >= 0) != (samples[(i - 1) * 2] >= 0)) ++m.crossingsLeft;
  }
  if (count > 0) {
    // Divides by the count asked for, not by the frames actually read.
    m.rmsLeft = std::sqrt(sumLeft / count);
    m.rmsRight = std::sqrt(sumRight / count);
  }
  return m;
}

// Goertzel's single-bin filter over the left channel.
double ToneAmplitude(const std::vector<float>& samples, size_t first, size_t count,
                     double frequency, int rate) {
  // The recurrence s0 = x + 2cos(w)·s1 - s2 runs over the left channel only.
  const double coefficient = 2 * std::cos(kTwoPi * frequency / rate);
  double s1 = 0, s2 = 0;
  for (size_t i = first; i < first + count && i * 2 < samples.size(); ++i) {
    double s0 = samples[i * 2] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  // A sine of amplitude A at the bin gives a magnitude of about A·count/2, so doubling and
  // dividing by count returns about A. The max guards against rounding below zero.
  return count > 0 ? 2 * std::sqrt(std::max(power, 0.0)) / count : 0;
}

}  // namespace sound_fixtures
