/*
 * Builds Standard MIDI File bytes for tests. Event lists are raw bytes, each event led by its own
 * delta time. Track adds the end-of-track meta event, and MidiFile wraps track bodies in an MThd
 * header and MTrk chunks of measured length, so callers pass bodies with no chunk header. The
 * anonymous helpers build dense GS, XG, controller and noise event lists. DensePieces, DenseBends
 * and NoteFlood build heavy but well-formed pieces. HostileFiles pairs each damaged file with the
 * words its refusal should contain.
 */
#include "platform/midi_fixtures.h"

#include "platform/audio/midi_file.h"

namespace midi_fixtures {

namespace {

// Writes the low `bytes` bytes of value, most significant first, and drops any higher bytes; value
// 6 with 4 bytes gives 00 00 00 06.
void PutBe(Bytes* out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Append(Bytes* out, const Bytes& more) {
  out->insert(out->end(), more.begin(), more.end());
}

// Writes least significant byte first, as RIFF lengths are stored; 0x1234 gives 34 12 00 00.
void PutLe32(Bytes* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The note track with these events before its note.
Bytes NoteTrackAfter(const Bytes& events) {
  // The events must carry their own delta times; the appended note track starts with delta 0, so
  // its note follows the last event at once and the track's end comes after it.
  Bytes track = events;
  Append(&track, NoteTrack(480));
  return track;
}

// Bytes that look like nothing, the same at every run.
Bytes Noise(size_t count) {
  Bytes out;
  // A fixed seed and a linear congruential step that wraps modulo 2^32 give the same bytes on
  // every run; each byte is bits 16 to 23 of the state.
  uint32_t state = 24;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    out.push_back(static_cast<uint8_t>(state >> 16));
  }
  return out;
}

// A GS data set message (DT1) to the address, with its checksum.
Bytes GsData(uint8_t high, uint8_t middle, uint8_t low, uint8_t value) {
  // Makes address, value and checksum sum to a multiple of 128. For 40 00 7F 00 the sum is 191,
  // 191 % 128 is 63, and 128 - 63 = 65 (0x41). The outer % 128 turns a checksum of 128 into 0.
  const uint8_t sum = static_cast<uint8_t>((128 - (high + middle + low + value) % 128) % 128);
  // Leading 0x00 is the delta; 0x0A counts the ten bytes after it, up to and including F7.
  return {0x00, 0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, high, middle, low, value, sum, 0xF7};
}

// An XG parameter change to the address.
Bytes XgParameter(uint8_t high, uint8_t middle, uint8_t low, uint8_t value) {
  // Leading 0x00 is the delta; 0x08 counts the eight bytes from 0x43 through F7.
  return {0x00, 0xF0, 0x08, 0x43, 0x10, 0x4C, high, middle, low, value, 0xF7};
}

// What a sequencer sends every part after its set-up messages: bank,
// volume, pan, expression, effects, modulation, sustain, a pitch-bend range
// by RPN and the program.
Bytes PartControllers() {
  Bytes events;
  for (uint8_t channel = 0; channel < 16; ++channel) {
    // Every controller carries its full status byte and delta 0. Controllers 101 and 100 at 0
    // select RPN 0, and 6 then sets its value to 2.
    const uint8_t status = 0xB0 | channel;
    for (const auto& [controller, value] : {std::pair<uint8_t, uint8_t>{0, 0},
                                            {32, 0},
                                            {7, 100},
                                            {10, 64},
                                            {11, 127},
                                            {91, 40},
                                            {93, 0},
                                            {1, 0},
                                            {64, 0},
                                            {101, 0},
                                            {100, 0},
                                            {6, 2}})
      Append(&events, {0x00, status, controller, value});
    // Program change with the channel number as the program.
    Append(&events, {0x00, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(channel)});
  }
  return events;
}

// A quarter note later, a chord on four channels held for 1 s (960 ticks to
// the quarter note, 120 beats a minute).
Bytes ChordsAfterSetUp() {
  Bytes events;
  for (uint8_t channel = 0; channel < 4; ++channel) {
    // Only channel 0 carries the delay, so all four notes (keys 60, 64, 68, 72) sound at once. 960
    // ticks is one quarter note, and the 1920 before the note-offs is two quarter notes, 1 s at
    // 120 beats a minute.
    Append(&events, Delta(channel == 0 ? 960 : 0));
    Append(&events,
           {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(60 + channel * 4), 100});
  }
  for (uint8_t channel = 0; channel < 4; ++channel) {
    Append(&events, Delta(channel == 0 ? 1920 : 0));
    Append(&events,
           {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(60 + channel * 4), 0});
  }
  return events;
}

// A GS reset, then for each part its receive channel, rhythm use, level,
// pan, reverb, chorus and key shift: 113 messages.
Bytes GsSetUp() {
  Bytes events = GsData(0x40, 0x00, 0x7F, 0x00);
  // Maps loop index to a part block: index 9, the rhythm part, goes to block 0x10, and indices 0
  // to 8 to 0x11 to 0x19. The message count is 1 reset plus 16 × 7 = 113.
  const uint8_t parts[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15};
  for (uint8_t part = 0; part < 16; ++part) {
    const uint8_t block = 0x10 | parts[part];
    for (const auto& [address, value] : {std::pair<uint8_t, uint8_t>{0x02, part},
                                         {0x15, part == 9 ? 1 : 0},
                                         {0x19, 100},
                                         {0x1C, 64},
                                         {0x22, 40},
                                         {0x21, 0},
                                         {0x16, 64}})
      Append(&events, GsData(0x40, block, address, value));
  }
  Append(&events, PartControllers());
  Append(&events, ChordsAfterSetUp());
  return events;
}

// A GM on, an XG reset, then for each part its receive channel, part mode,
// volume, pan, reverb, chorus and note shift: 114 messages.
Bytes XgSetUp() {
  // A GM on message whose length byte 5 covers 7E 7F 09 01 F7.
  Bytes events = {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  Append(&events, XgParameter(0x00, 0x00, 0x7E, 0x00));
  for (uint8_t part = 0; part < 16; ++part)
    for (const auto& [address, value] : {std::pair<uint8_t, uint8_t>{0x04, part},
                                         {0x07, part == 9 ? 2 : 0},
                                         {0x0B, 100},
                                         {0x0E, 64},
                                         {0x13, 40},
                                         {0x12, 0},
                                         {0x08, 64}})
      Append(&events, XgParameter(0x08, part, address, value));
  Append(&events, PartControllers());
  Append(&events, ChordsAfterSetUp());
  return events;
}

// A chord held for 1 s while each of the 16 channels moves its expression
// and modulation at every other tick and its pitch bend at the others, at
// 960 ticks to the quarter note: 30,720 changes a second.
Bytes ControllerCurves() {
  Bytes events;
  for (uint8_t channel = 0; channel < 16; ++channel)
    Append(&events,
           {0x00, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(48 + channel), 90});
  for (uint32_t tick = 0; tick < 1920; ++tick)
    for (uint8_t channel = 0; channel < 16; ++channel) {
      // The value steps every 8 ticks through 64 to 127, offset by channel. Only channel 0 carries
      // delta 1, so all 16 channels change on one tick. Even ticks alternate expression (tick % 4
      // == 0) and modulation; odd ticks send pitch bend with LSB 0.
      const uint8_t value = static_cast<uint8_t>(64 + (tick / 8 + channel) % 64);
      Append(&events, {static_cast<uint8_t>(channel == 0 ? 1 : 0)});
      if (tick % 2 == 0)
        Append(&events, {static_cast<uint8_t>(0xB0 | channel),
                         tick % 4 == 0 ? uint8_t{11} : uint8_t{1}, value});
      else
        Append(&events, {static_cast<uint8_t>(0xE0 | channel), 0, value});
    }
  for (uint8_t channel = 0; channel < 16; ++channel)
    Append(&events,
           {0x00, static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(48 + channel), 0});
  return events;
}

// `count` volume changes one tick apart.
Bytes Changes(size_t count) {
  Bytes events;
  // Full status on every change, never running status.
  for (size_t i = 0; i < count; ++i) Append(&events, {0x01, 0xB0, 7, 100});
  return events;
}

}  // namespace

Bytes Delta(uint32_t ticks) {
  // The low 7 bits come last with the top bit clear, and each higher group is put in front with
  // 0x80 set. 960 gives 87 40, 600000 gives A4 CF 40, and 0 gives a single 00.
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

// Format 0 only for exactly one track; zero tracks also give format 1. Each chunk length is the
// track's own size, so a body without an end event is stored as it stands.
Bytes MidiFile(const std::vector<Bytes>& tracks, uint16_t division, int declared) {
  Bytes out = {'M', 'T', 'h', 'd'};
  PutBe(&out, 6, 4);
  PutBe(&out, tracks.size() == 1 ? 0 : 1, 2);
  // A non-negative `declared` is written as given, cut to 16 bits, so the header's count can
  // disagree with the chunks.
  PutBe(&out, declared < 0 ? static_cast<uint32_t>(tracks.size()) : declared, 2);
  PutBe(&out, division, 2);
  for (const Bytes& track : tracks) {
    Append(&out, {'M', 'T', 'r', 'k'});
    PutBe(&out, static_cast<uint32_t>(track.size()), 4);
    Append(&out, track);
  }
  return out;
}

Bytes Chord(int count) {
  Bytes events = {0x00, 0x90, 60, 100};
  // After the first note-on every note uses running status: delta 0, key i % 128, velocity 100.
  // Keys repeat once count passes 128.
  for (int i = 1; i < count; ++i) Append(&events, {0x00, static_cast<uint8_t>(i % 128), 100});
  return events;
}

std::vector<Named> DensePieces() {
  return {{"a GS set-up of 16 parts", MidiFile({Track(GsSetUp())}, 960)},
          {"an XG set-up of 16 parts", MidiFile({Track(XgSetUp())}, 960)},
          {"controllers on 16 channels at every tick", MidiFile({Track(ControllerCurves())}, 960)}};
}

Bytes DenseBends(int seconds) {
  constexpr uint32_t kTicksABeat = 1920;
  Bytes events = {0x00, 0xFF, 0x51, 0x03, 0x05, 0x16, 0x15};  // 333,333 us a quarter note
  // Struck or let go, the first `delta` ticks after the event before.
  const auto chord = [&events](int beat, uint8_t type, uint8_t delta) {
    for (uint8_t channel = 0; channel < 16; ++channel) {
      // Channel 9, the drum channel, gets no chord.
      if (channel == 9) continue;
      for (uint8_t note = 0; note < 3; ++note) {
        Append(&events, {delta, static_cast<uint8_t>(type | channel),
                         static_cast<uint8_t>(48 + channel + 4 * note + beat % 5), 80});
        // Only the first message of each chord carries `delta`: 0 for note-ons and 1 for
        // note-offs.
        delta = 0;
      }
    }
  };
  for (int beat = 0; beat < 3 * seconds; ++beat) {
    chord(beat, 0x90, 0);
    for (uint32_t tick = 0; tick < kTicksABeat; ++tick)
      for (uint8_t channel = 0; channel < 16; ++channel) {
        if (channel == 9) continue;
        const auto bend = static_cast<uint8_t>(64 + (tick / 16 + channel) % 32);
        // Channel 0 carries delta 1 on every tick but the first, so tick 0's bends share the
        // chord's tick. With the note-offs' delta 1, each beat spans exactly 1920 ticks, and 3 ×
        // seconds beats at 180 a minute last `seconds`.
        Append(&events, {static_cast<uint8_t>(channel == 0 && tick > 0 ? 1 : 0),
                         static_cast<uint8_t>(0xE0 | channel), 0, bend});
      }
    chord(beat, 0x80, 1);
  }
  return MidiFile({Track(events)}, kTicksABeat);
}

Bytes NoteFlood() {
  Bytes events;
  // Each tick holds 5 channels × (on + off) = 10 messages and 40 bytes. Each note-off follows its
  // note-on at delta 0, so 47,520 ticks give 1,900,800 event bytes.
  for (size_t messages = 0; messages < 475200; messages += 10)
    for (uint8_t channel = 0; channel < 5; ++channel) {
      const auto key = static_cast<uint8_t>(60 + 2 * channel);
      Append(&events,
             {static_cast<uint8_t>(channel == 0 ? 1 : 0), static_cast<uint8_t>(0x90 | channel), key,
              100, 0x00, static_cast<uint8_t>(0x80 | channel), key, 0});
    }
  return MidiFile({Track(events)});
}

Bytes RiffWrapped(const Bytes& midi) {
  // DISP declares 3 bytes ("abc") and a 0 pads it to even length before the data chunk. The RIFF
  // size counts every byte after its own field.
  Bytes chunks = {'R', 'M', 'I', 'D', 'D', 'I', 'S', 'P', 3,   0,
                  0,   0,   'a', 'b', 'c', 0,   'd', 'a', 't', 'a'};
  PutLe32(&chunks, static_cast<uint32_t>(midi.size()));
  Append(&chunks, midi);
  Bytes out = {'R', 'I', 'F', 'F'};
  PutLe32(&out, static_cast<uint32_t>(chunks.size()));
  Append(&out, chunks);
  return out;
}

Bytes EndOnly() {
  // Header 14 bytes, chunk header 8, and the body 00 FF 2F 00, 4 bytes: 26 in all.
  return MidiFile({Track({})}, 96);
}

std::vector<Hostile> HostileFiles() {
  // Two system-exclusive messages of 600,000 data bytes each, the second 96 ticks after the first.
  Bytes dump = {0x00, 0xF0};
  Append(&dump, Delta(600000));
  dump.resize(dump.size() + 600000, 0x10);
  Append(&dump, {0x60, 0xF0});
  Append(&dump, Delta(600000));
  dump.resize(dump.size() + 600000, 0x10);
  Bytes tooLong = {0x00, 0x90, 60, 100};
  for (int i = 0; i < 3; ++i) {
    // Three running-status note events of 0x0FFFFFFF / 2 ticks each, together past 0x0FFFFFFF, the
    // most one delta time can hold.
    Append(&tooLong, Delta(0x0FFFFFFF / 2));
    Append(&tooLong, {60, 0});
  }
  // The five-byte delta time is four 0x80 bytes then 00. The cut-off message has no Track call, so
  // its chunk ends mid-message. In "running status after a meta event", the final 00 01 puts a
  // data byte right after the meta event.
  return {
      {"random event bytes", MidiFile({Noise(4096)}), "track 1"},
      {"SMPTE time of no ticks a frame", MidiFile({NoteTrack(480)}, 0xE700), "SMPTE"},
      {"a huge system-exclusive length",
       MidiFile({NoteTrackAfter({0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F})}),
       "system-exclusive message longer than its track"},
      {"a huge meta length", MidiFile({NoteTrackAfter({0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F})}),
       "meta event longer than its track"},
      {"running status first", MidiFile({Track({0x00, 60, 100})}),
       "data byte where a status byte must be"},
      {"an undefined status byte", MidiFile({NoteTrackAfter({0x00, 0xF4, 0x01, 0x00})}),
       "status byte no MIDI file holds"},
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
      {"more events than a piece may hold", MidiFile({Track(Changes(kit::kMaxMidiEvents))}),
       "events"},
      {"a megabyte of system-exclusive data", MidiFile({Track(dump)}),
       "bytes of system-exclusive and meta data"},
      {"a track too long to count", MidiFile({Track(tooLong)}), "ticks"},
  };
}

}  // namespace midi_fixtures
