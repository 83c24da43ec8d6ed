#include "platform/midi_fixtures.h"

#include "platform/audio/midi_file.h"

namespace midi_fixtures {

namespace {

void PutBe(Bytes* out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Append(Bytes* out, const Bytes& more) {
  out->insert(out->end(), more.begin(), more.end());
}

// The note track with these events before its note.
Bytes NoteTrackAfter(const Bytes& events) {
  Bytes track = events;
  Append(&track, NoteTrack(480));
  return track;
}

// Bytes that look like nothing, the same at every run.
Bytes Noise(size_t count) {
  Bytes out;
  uint32_t state = 24;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    out.push_back(static_cast<uint8_t>(state >> 16));
  }
  return out;
}

// `count` notes struck at once on channel 0, in running status.
Bytes Chord(int count) {
  Bytes events = {0x00, 0x90, 60, 100};
  for (int i = 1; i < count; ++i) Append(&events, {0x00, static_cast<uint8_t>(i % 128), 100});
  return events;
}

// `count` volume changes one tick apart.
Bytes Changes(size_t count) {
  Bytes events;
  for (size_t i = 0; i < count; ++i) Append(&events, {0x01, 0xB0, 7, 100});
  return events;
}

}  // namespace

Bytes Delta(uint32_t ticks) {
  Bytes out = {static_cast<uint8_t>(ticks & 0x7F)};
  for (ticks >>= 7; ticks; ticks >>= 7) out.insert(out.begin(), 0x80 | (ticks & 0x7F));
  return out;
}

Bytes Track(Bytes events, uint32_t endTicks) {
  Append(&events, Delta(endTicks));
  Append(&events, {0xFF, 0x2F, 0x00});
  return events;
}

Bytes NoteTrack(uint32_t ticks) {
  Bytes events = {0x00, 0x90, 60, 100};
  Append(&events, Delta(ticks));
  Append(&events, {0x80, 60, 0});
  return Track(events);
}

Bytes MidiFile(const std::vector<Bytes>& tracks, uint16_t division, int declared) {
  Bytes out = {'M', 'T', 'h', 'd'};
  PutBe(&out, 6, 4);
  PutBe(&out, tracks.size() == 1 ? 0 : 1, 2);
  PutBe(&out, declared < 0 ? static_cast<uint32_t>(tracks.size()) : declared, 2);
  PutBe(&out, division, 2);
  for (const Bytes& track : tracks) {
    Append(&out, {'M', 'T', 'r', 'k'});
    PutBe(&out, static_cast<uint32_t>(track.size()), 4);
    Append(&out, track);
  }
  return out;
}

Bytes EndOnly() {
  return MidiFile({Track({})}, 96);
}

std::vector<Hostile> HostileFiles() {
  Bytes longHeader = MidiFile({NoteTrack(480)});
  longHeader[7] = 8;
  longHeader.insert(longHeader.begin() + 14, {0, 0});
  Bytes foreignChunk = MidiFile({NoteTrack(480)});
  foreignChunk.insert(foreignChunk.begin() + 14, {'X', 'T', 'r', 'a', 0, 0, 0, 2, 1, 2});
  Bytes dump = {0x00, 0xF0};
  Append(&dump, Delta(600000));
  dump.resize(dump.size() + 600000, 0x10);
  Append(&dump, {0x60, 0xF0});
  Append(&dump, Delta(600000));
  dump.resize(dump.size() + 600000, 0x10);
  Bytes tooLong = {0x00, 0x90, 60, 100};
  for (int i = 0; i < 3; ++i) {
    Append(&tooLong, Delta(0x0FFFFFFF / 2));
    Append(&tooLong, {60, 0});
  }
  return {
      {"random event bytes", MidiFile({Noise(4096)}), "track 1"},
      {"time in SMPTE frames", MidiFile({NoteTrack(480)}, 0xE728), "SMPTE"},
      {"a huge system-exclusive length",
       MidiFile({NoteTrackAfter({0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F})}),
       "system-exclusive message longer than its track"},
      {"a huge meta length", MidiFile({NoteTrackAfter({0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F})}),
       "meta event longer than its track"},
      {"running status first", MidiFile({Track({0x00, 60, 100})}),
       "data byte where a status byte must be"},
      {"thousands of tracks", MidiFile(std::vector<Bytes>(3000, Track({}))),
       "more than 127 tracks"},
      {"a 60,000-note burst", MidiFile({Track(Chord(60000), 480)}), "events within 0.1 s"},
      {"one track more than the player reads",
       MidiFile(std::vector<Bytes>(kit::kMaxMidiTracks + 1, NoteTrack(480))),
       "more than 127 tracks"},
      {"a header longer than six bytes", longHeader, "header"},
      {"another chunk where a track must be", foreignChunk, "not where the header says"},
      {"an escaped system-exclusive message", MidiFile({NoteTrackAfter({0x00, 0xF7, 0x01, 0x00})}),
       "status byte the player cannot read"},
      {"a time signature of three bytes",
       MidiFile({NoteTrackAfter({0x00, 0xFF, 0x58, 0x03, 4, 2, 24})}), "wrong length"},
      {"a tempo of 0", MidiFile({NoteTrackAfter({0x00, 0xFF, 0x51, 0x03, 0, 0, 0})}), "tempo of 0"},
      {"running status after a meta event",
       MidiFile({NoteTrackAfter({0x00, 0xC0, 0x00, 0x00, 0xFF, 0x01, 0x01, 'a', 0x00, 0x01})}),
       "data byte where a status byte must be"},
      {"a delta time of five bytes",
       MidiFile({NoteTrackAfter({0x80, 0x80, 0x80, 0x80, 0x00, 0xC0, 0x00})}),
       "damaged delta time"},
      {"a data byte with its top bit set", MidiFile({Track({0x00, 0x90, 0xC8, 100}, 480)}),
       "damaged channel message"},
      {"a message cut off by the end of its track", MidiFile({Bytes{0x00, 0x90, 60}}),
       "damaged channel message"},
      {"more events than the player may hold", MidiFile({Track(Changes(kit::kMaxMidiEvents))}),
       "events"},
      {"a megabyte of system-exclusive data", MidiFile({Track(dump)}),
       "bytes of system-exclusive and meta data"},
      {"a track too long to count", MidiFile({Track(tooLong)}), "ticks"},
  };
}

}  // namespace midi_fixtures
