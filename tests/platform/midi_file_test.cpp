// Reading a MIDI file into a piece for the sequencer: damage and what goes
// past a limit are refused with the reason; everything else plays, its
// messages merged from every track in the order they are due, each at its
// time through the piece's tempo changes.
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

constexpr int kRate = 48000;

// The piece in a file whose chunks are whole.
bool Prepare(const Bytes& file, kit::MidiPrepared* piece, std::string* why) {
  size_t offset = 0;
  size_t length = 0;
  if (!kit::FindMidiFile(file.data(), file.size(), &offset, &length)) {
    *why = "damaged chunks";
    return false;
  }
  return kit::PrepareMidiPiece(file.data() + offset, length, kRate, piece, why);
}

kit::MidiPrepared Prepared(const Bytes& file) {
  kit::MidiPrepared piece;
  std::string why;
  EXPECT_TRUE(Prepare(file, &piece, &why)) << why;
  return piece;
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

TEST(MidiPiece, DamagedFilesAndFilesPastALimitAreRefusedWithTheReason) {
  for (const auto& hostile : midi_fixtures::HostileFiles()) {
    SCOPED_TRACE(hostile.name);
    size_t offset = 0;
    size_t length = 0;
    // Their chunks are whole: only their events tell.
    ASSERT_TRUE(kit::FindMidiFile(hostile.bytes.data(), hostile.bytes.size(), &offset, &length));
    kit::MidiPrepared piece;
    std::string why;
    EXPECT_FALSE(kit::PrepareMidiPiece(hostile.bytes.data() + offset, length, kRate, &piece, &why));
    EXPECT_NE(why.find(hostile.reason), std::string::npos) << why;
  }
}

TEST(MidiPiece, WellFormedPiecesPlayAndTheirNotesAreCounted) {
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
  Bytes longHeader = MidiFile({NoteTrack(480)});
  longHeader[7] = 8;
  longHeader.insert(longHeader.begin() + 14, {0, 0});
  Bytes foreignChunk = MidiFile({NoteTrack(480)});
  foreignChunk.insert(foreignChunk.begin() + 14, {'X', 'T', 'r', 'a', 0, 0, 0, 2, 1, 2});
  const struct {
    const char* name;
    Bytes file;
    size_t notes;
  } pieces[] = {
      {"one note", sound_fixtures::MakeMidi(0.5), 1},
      {"meta events of every common kind, and a system-exclusive message",
       MidiFile({Join({metas, NoteTrack(480)})}), 1},
      {"running status", MidiFile({Track(runningStatus)}), 2},
      {"a track without its end", MidiFile({noEnd}), 1},
      {"bytes after a track's end", MidiFile({afterTheEnd}), 1},
      {"a header longer than six bytes", longHeader, 1},
      {"another chunk before the track", foreignChunk, 1},
      {"an escaped system-exclusive message",
       MidiFile({Join({{0x00, 0xF7, 0x01, 0xF8}, NoteTrack(480)})}), 1},
      {"a time signature and a tempo of the wrong lengths",
       MidiFile({Join(
           {{0x00, 0xFF, 0x58, 0x03, 4, 2, 24, 0x00, 0xFF, 0x51, 0x02, 1, 2}, NoteTrack(480)})}),
       1},
      {"time in SMPTE frames", MidiFile({NoteTrack(480)}, 0xE728), 1},
      {"3,000 tracks", MidiFile(std::vector<Bytes>(3000, NoteTrack(480))), 3000},
      {"60,000 notes spread out", MidiFile({Track(Repeated({0x90, 60, 100}, 60000, 10))}), 60000},
      {"100,000 notes at once", MidiFile({Track(midi_fixtures::Chord(100000), 480)}), 100000},
      {"a GS set-up", midi_fixtures::DensePieces()[0].bytes, 4},
      {"an XG set-up", midi_fixtures::DensePieces()[1].bytes, 4},
      {"controllers at every tick", midi_fixtures::DensePieces()[2].bytes, 16},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    kit::MidiPrepared prepared;
    std::string why;
    ASSERT_TRUE(Prepare(piece.file, &prepared, &why)) << why;
    EXPECT_EQ(prepared.notes, piece.notes);
  }
}

// Of messages at one tick, the earlier track's come first, each track's in
// its own order: what a controller sets before a note, the note finds.
TEST(MidiPiece, TracksAreMergedByTickThenTrackThenFileOrder) {
  const Bytes first = Track({0x00, 0xB0, 7, 1, 0x00, 0xB0, 7, 2, 0x0A, 0xB0, 7, 3});
  const Bytes second = Track({0x00, 0x91, 60, 1, 0x05, 0x91, 61, 2, 0x05, 0x91, 62, 3});
  const Bytes third = Track({0x00, 0xF0, 0x02, 0x10, 0xF7, 0x0A, 0xC2, 4});
  const kit::MidiPrepared piece = Prepared(MidiFile({first, second, third}));
  const struct {
    uint8_t status;
    uint8_t data;
  } order[] = {{0xB0, 1}, {0xB0, 2}, {0x91, 1}, {0xF0, 0},
               {0x91, 2}, {0xB0, 3}, {0x91, 3}, {0xC2, 4}};
  ASSERT_EQ(piece.messages.size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(piece.messages[i].status, order[i].status);
    if (order[i].status == 0xF0) {
      const kit::MidiSysex& sysex = piece.sysex[piece.messages[i].value];
      EXPECT_EQ(Bytes(piece.sysexBytes.begin() + sysex.at,
                      piece.sysexBytes.begin() + sysex.at + sysex.length),
                Bytes{0x10});
    } else {
      EXPECT_EQ(piece.messages[i].data[order[i].status == 0xC2 ? 0 : 1], order[i].data);
    }
  }
}

// A system-exclusive message sent in parts goes out whole when its last
// part comes; one that never ends (cut by a channel message, a new message
// or the track's end) is dropped, and no part goes out alone.
TEST(MidiPiece, ASystemExclusiveMessageInPartsIsJoinedOrDropped) {
  const Bytes first = {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0x09};
  const Bytes middle = {0x0A, 0xF7, 0x01, 0x01};
  const Bytes last = {0x0A, 0xF7, 0x02, 0x02, 0xF7};
  const Bytes note = {0x00, 0x90, 60, 100};
  const Bytes whole = {0x00, 0xF0, 0x02, 0x43, 0xF7};
  const struct {
    const char* name;
    Bytes events;
    std::vector<Bytes> sent;
    uint64_t frame;  // of the last message sent
  } cases[] = {
      {"in two parts", Join({first, last}), {{0x7E, 0x7F, 0x09, 0x02}}, 250},
      {"in three parts", Join({first, middle, last}), {{0x7E, 0x7F, 0x09, 0x01, 0x02}}, 500},
      {"never ended", Join({first, middle}), {}, 0},
      {"cut by a note", Join({first, note, last}), {}, 0},
      {"cut by a whole message", Join({first, whole, last}), {{0x43}}, 0},
      {"a whole one, then a part escaped alone", Join({whole, last}), {{0x43}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::MidiPrepared piece = Prepared(MidiFile({Track(c.events)}, 960));
    std::vector<Bytes> sent;
    uint64_t frame = 0;
    for (const kit::MidiMessage& message : piece.messages) {
      if (message.status != 0xF0) continue;
      const kit::MidiSysex& sysex = piece.sysex[message.value];
      sent.emplace_back(piece.sysexBytes.begin() + sysex.at,
                        piece.sysexBytes.begin() + sysex.at + sysex.length);
      frame = message.time;
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(frame, c.frame);
  }
}

// 480 ticks to the quarter note. One track sets a quarter note of 0.25 s,
// and two set one at tick 960, the later track's last: 1 s. Another plays.
TEST(MidiPiece, MessagesAreTimedThroughTheTempoChangesOfEveryTrack) {
  const Bytes slow = Track(Join({Delta(960), Tempo(2000000)}));
  const Bytes tempos = Track(Join({{0x00}, Tempo(250000), Delta(960), Tempo(1000000)}));
  const Bytes notes = Track(Repeated({0x90, 60, 100}, 5, 480));
  const kit::MidiPrepared piece = Prepared(MidiFile({slow, tempos, notes}));
  const uint64_t frames[] = {0, 12000, 24000, 72000, 120000};
  ASSERT_EQ(piece.messages.size(), std::size(frames));
  for (size_t i = 0; i < std::size(frames); ++i) EXPECT_EQ(piece.messages[i].time, frames[i]) << i;
  EXPECT_EQ(piece.endFrame, 120000u);
  EXPECT_EQ(piece.micros, 2500000u);
  EXPECT_EQ(piece.rate, kRate);
}

// A conductor track halves the quarter note at tick 720, between two
// notes, where nothing else happens: the notes after it move at once.
TEST(MidiPiece, ATempoChangeBetweenNotesMovesTheNotesAfterIt) {
  const Bytes conductor = Track(Join({Delta(720), Tempo(250000)}));
  const Bytes notes = Track(Repeated({0x90, 60, 100}, 4, 480));
  const kit::MidiPrepared piece = Prepared(MidiFile({conductor, notes}));
  const uint64_t frames[] = {0, 24000, 42000, 54000};
  ASSERT_EQ(piece.messages.size(), std::size(frames));
  for (size_t i = 0; i < std::size(frames); ++i) EXPECT_EQ(piece.messages[i].time, frames[i]) << i;
}

// In SMPTE time a tick lasts a fixed time, whatever tempo the file sets:
// 25 frames of 40 ticks a second, or 29.97 frames of 2 ticks, 60,000 ticks in.
TEST(MidiPiece, SmpteTimeFixesTheTimeOfATick) {
  const Bytes notes = Track(Join({{0x00}, Tempo(100000), Repeated({0x90, 60, 100}, 2, 60000)}));
  const struct {
    uint16_t division;
    uint64_t micros;
  } cases[] = {{0xE728, 60000000}, {0xE302, 1001000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.division);
    const kit::MidiPrepared piece = Prepared(MidiFile({notes}, c.division));
    ASSERT_EQ(piece.messages.size(), 2u);
    EXPECT_EQ(piece.messages[1].time, c.micros * kRate / 1000000);
    EXPECT_EQ(piece.micros, c.micros);
  }
}

TEST(MidiPiece, OnlyAPieceThatStrikesANoteAndLastsMayLoop) {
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
      // Meta events at the end say nothing to the synthesiser.
      {"a note, and a sequence number 17 s later",
       MidiFile({Join({{0x00, 0x90, 60, 100}, Delta(16256), {0xFF, 0x00, 0x00}})}), false},
      {"a note as long as the shortest loop", MidiFile({NoteTrack(48)}), true},
      {"a quarter of a second", sound_fixtures::MakeMidi(0.25), true},
  };
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.name);
    EXPECT_EQ(kit::MidiPieceLoops(Prepared(piece.file)), piece.loops);
  }
  // The file of the report, base64 TVRoZAAAAAYAAAABAGBNVHJrAAAABAD/LwA=.
  EXPECT_EQ(midi_fixtures::EndOnly(),
            Bytes({'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0,    0,    1,    0,
                   0x60, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00}));
}

}  // namespace
