// The walk over a MIDI file's events before the synthesiser may have it:
// what its player cannot read, and what would cost a frame too much, is
// refused with the reason; sound pieces pass, and the walk tells how long
// they last and whether they may loop.
#include "platform/audio/midi_file.h"

#include <gtest/gtest.h>

#include "platform/midi_fixtures.h"
#include "platform/sound_fixtures.h"

namespace {

using midi_fixtures::Bytes;
using midi_fixtures::Delta;
using midi_fixtures::MidiFile;
using midi_fixtures::NoteTrack;
using midi_fixtures::Track;

// The walk over a file whose chunks are whole.
bool Check(const Bytes& file, kit::MidiSummary* summary, std::string* why) {
  size_t offset = 0;
  size_t length = 0;
  if (!kit::FindMidiFile(file.data(), file.size(), &offset, &length)) {
    *why = "damaged chunks";
    return false;
  }
  return kit::CheckMidiEvents(file.data() + offset, length, summary, why);
}

Bytes Tempo(uint32_t microsPerQuarter) {
  return {0xFF,
          0x51,
          0x03,
          static_cast<uint8_t>(microsPerQuarter >> 16),
          static_cast<uint8_t>(microsPerQuarter >> 8),
          static_cast<uint8_t>(microsPerQuarter)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// `count` events of `event` (a status and its data), `gap` ticks apart.
Bytes Repeated(const Bytes& event, size_t count, uint32_t gap) {
  Bytes out;
  for (size_t i = 0; i < count; ++i) {
    const Bytes delta = Delta(i == 0 ? 0 : gap);
    out.insert(out.end(), delta.begin(), delta.end());
    out.insert(out.end(), event.begin(), event.end());
  }
  return out;
}

TEST(MidiEvents, FilesThePlayerCannotReadOrThatBreakALimitAreRefusedWithTheReason) {
  for (const auto& hostile : midi_fixtures::HostileFiles()) {
    SCOPED_TRACE(hostile.name);
    size_t offset = 0;
    size_t length = 0;
    // Their chunks are whole: only their events tell.
    ASSERT_TRUE(kit::FindMidiFile(hostile.bytes.data(), hostile.bytes.size(), &offset, &length));
    kit::MidiSummary summary;
    std::string why;
    EXPECT_FALSE(kit::CheckMidiEvents(hostile.bytes.data() + offset, length, &summary, &why));
    EXPECT_NE(why.find(hostile.reason), std::string::npos) << why;
  }
}

TEST(MidiEvents, WellFormedPiecesPassAndTheirNotesAreCounted) {
  const Bytes metas = Join({{0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g'},
                            {0x00, 0xFF, 0x54, 0x05, 0, 0, 0, 0, 0},
                            {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8},
                            {0x00, 0xFF, 0x59, 0x02, 0, 0},
                            {0x00},
                            Tempo(400000),
                            {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}});
  // Running status carries a channel message's status on to the next.
  const Bytes runningStatus = {0x00, 0x90, 60, 100, 0x60, 64, 100, 0x60, 60, 0, 0x00, 64, 0};
  Bytes noEnd = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0};
  Bytes afterTheEnd = NoteTrack(96);
  afterTheEnd.insert(afterTheEnd.end(), {0x55, 0x66, 0x77});
  const struct {
    const char* name;
    Bytes file;
    size_t notes;
  } pieces[] = {
      {"one note", sound_fixtures::MakeMidi(0.5), 1},
      {"meta events of every kind the player checks, and a system-exclusive message",
       MidiFile({Join({metas, NoteTrack(480)})}), 1},
      {"running status", MidiFile({Track(runningStatus)}), 2},
      {"a track without its end", MidiFile({noEnd}), 1},
      {"bytes after a track's end", MidiFile({afterTheEnd}), 1},
      {"as many tracks as the player reads",
       MidiFile(std::vector<Bytes>(kit::kMaxMidiTracks, NoteTrack(480))), 127},
      {"60,000 notes spread out", MidiFile({Track(Repeated({0x90, 60, 100}, 60000, 10))}), 60000},
      {"as many events at once as a burst may hold",
       MidiFile({Track(Repeated({0x90, 60, 100}, kit::kMaxMidiBurstEvents - 1, 0))}), 999},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    kit::MidiSummary summary;
    std::string why;
    ASSERT_TRUE(Check(piece.file, &summary, &why)) << why;
    EXPECT_EQ(summary.notes, piece.notes);
  }
}

// One track sets the tempo, another plays: 960 ticks at a quarter note of
// 0.25 s, then 960 at one of 1 s, 480 ticks to the quarter. The player takes
// each change from the end of a step of its clock, so the piece may come
// out shorter by what the old tempo covers in a step, at the new one.
TEST(MidiEvents, ThePieceLastsToItsLastEventThroughEveryTracksTempoChanges) {
  const Bytes tempos = Track(Join({{0x00}, Tempo(250000), Delta(960), Tempo(1000000)}));
  kit::MidiSummary summary;
  std::string why;
  ASSERT_TRUE(Check(MidiFile({tempos, NoteTrack(1920)}), &summary, &why)) << why;
  EXPECT_LE(summary.micros, 2500000u);
  EXPECT_GE(summary.micros, 2500000u - 50000u);
  EXPECT_EQ(summary.notes, 1u);
}

// 1,500 volume changes one tick apart: some 100 each tenth of a second at
// the default tempo, all within 3 ms at a quarter note of 1 ms. Ten ticks
// apart after a tempo of 1 microsecond a quarter note, they would be 10 ms
// apart once the tempo is back to 0.5 s a tick later, but the player, which
// takes that change from the end of the step of its clock that met it,
// hands them all to the synthesiser in that one step.
TEST(MidiEvents, BurstsAreCountedInTimeAtThePiecesTempo) {
  const Bytes changes = Repeated({0xB0, 7, 100}, 1500, 1);
  const Bytes spread = Repeated({0xB0, 7, 100}, 1500, 10);
  const Bytes blink = Join({{0x00}, Tempo(1), {0x01}, Tempo(500000)});
  const struct {
    const char* name;
    Bytes file;
    bool passes;
  } pieces[] = {
      {"at the default tempo", MidiFile({Track(changes)}), true},
      {"at a quarter note of 1 ms", MidiFile({Track(Join({{0x00}, Tempo(1000), changes}))}), false},
      {"spread out", MidiFile({Track(Join({{0x00}, Tempo(500000), spread}))}), true},
      {"spread out after a tempo of 1 microsecond", MidiFile({Track(Join({blink, spread}))}),
       false},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    kit::MidiSummary summary;
    std::string why;
    EXPECT_EQ(Check(piece.file, &summary, &why), piece.passes) << why;
    if (!piece.passes) {
      EXPECT_NE(why.find("events within 0.1 s"), std::string::npos) << why;
    }
  }
}

TEST(MidiEvents, OnlyAPieceThatStrikesANoteAndLastsMayLoop) {
  // 48 ticks are 50 ms at the default tempo and 480 ticks to the quarter.
  const struct {
    const char* name;
    Bytes file;
    bool loops;
  } pieces[] = {
      {"a track holding only its end", midi_fixtures::EndOnly(), false},
      {"a note that lasts no time", MidiFile({NoteTrack(0)}), false},
      {"a note just short of the shortest loop", MidiFile({NoteTrack(47)}), false},
      {"volume changes for almost half a second and no note",
       MidiFile({Track(Repeated({0xB0, 7, 100}, 10, 48))}), false},
      // The player drops a sequence number and the time before it.
      {"a note, and a meta event the player drops 17 s later",
       MidiFile({Join({{0x00, 0x90, 60, 100}, Delta(16256), {0xFF, 0x00, 0x00}})}), false},
      {"a note as long as the shortest loop", MidiFile({NoteTrack(48)}), true},
      {"a quarter of a second", sound_fixtures::MakeMidi(0.25), true},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    kit::MidiSummary summary;
    std::string why;
    ASSERT_TRUE(Check(piece.file, &summary, &why)) << why;
    EXPECT_EQ(kit::MidiPieceLoops(summary), piece.loops);
  }
  // The file of the report, base64 TVRoZAAAAAYAAAABAGBNVHJrAAAABAD/LwA=.
  EXPECT_EQ(midi_fixtures::EndOnly(),
            Bytes({'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0,    0,    1,    0,
                   0x60, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}));
}

}  // namespace
