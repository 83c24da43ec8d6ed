// The General MIDI synthesiser the kit keeps for the whole run. Its
// soundfont (a General MIDI one runs to 150 MB) is read once, by a worker
// thread that the first MIDI piece starts, so that no frame waits for it;
// every later piece starts at once on the same synthesiser.
//
// One piece sounds through it at a time: the one started last. A piece that
// a later one has taken over from reads as ended.
//
// Threads: pieces are started and dropped on the game thread, and read on
// the side that feeds the streams; the loading thread only hands over what
// it made. Starting and dropping a piece only mark which one sounds, under a
// lock never held across a call into the synthesiser. Only reading calls
// into it, under a lock of its own that a reader finds taken only while
// another thread reads: it then has nothing yet rather than wait.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/pcm_source.h"

namespace kit {

class MidiPiece final : public PcmSource {
 public:
  MidiPiece() = default;
  MidiPiece(const MidiPiece&) = delete;
  MidiPiece& operator=(const MidiPiece&) = delete;

  // Takes the synthesiser over for `file` (a standard MIDI file), played
  // once or, with `loop`, over and over. The synthesiser is made, and
  // `soundFont` read into it, when it does not hold that soundfont yet.
  // False, with the reason in `why`, when that soundfont cannot be had.
  bool Start(std::vector<uint8_t> file, bool loop, const std::string& soundFont, int rate,
             std::string* why);
  // Lets the synthesiser go: the next piece read starts it afresh.
  ~MidiPiece() override;

  int Channels() const override { return 2; }
  // The synthesiser's rate.
  int Rate() const override { return rate_; }
  // kNotYet while the soundfont is being read or another thread reads; 0 at
  // the end or once a later piece has taken over; -1 when the soundfont
  // could not be read after all.
  int Read(float* out, int frames) override;
  // False: the synthesiser loops a looping piece itself, so a piece that
  // reads as ended plays once or has been taken over.
  bool Rewind() override { return false; }

 private:
  bool PlayFromStart();

  std::vector<uint8_t> file_;
  bool loop_ = false;
  uint64_t id_ = 0;
  int rate_ = 0;
  int tailFrames_ = 0;
};

// Waits while a soundfont is being read; true when the synthesiser holds
// one. For tests, which must hear a piece from its first frame.
bool WaitForSoundFont();

}  // namespace kit
