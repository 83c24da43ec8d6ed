// What music costs: a change of track within a run (the frame that asks for
// it pays), the MIDI work off that frame (preparing a piece on the synth
// worker, and the reads that synthesise it), and a whole korvanth-headless
// run of one battle frame whose arena plays MIDI music. Targets: a music
// start under 5 ms for any file; a read of 1024 frames well under the 21 ms
// it plays for, however many messages fall due; the headless run well under
// 1 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/midi_file.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/midi_synth.h"
#include "platform/audio/soundfont_load.h"
#include "platform/audio/synth_output.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/midi_fixtures.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kReadFrames = 1024;

// A game directory of its own (the kit logs into it) on the stand-in data,
// with the 1.9 MB MIDI file beside it.
const std::string& GameDir() {
  static const std::string dir = [] {
    std::string made = testsupport::FreshWorkDir("bench-music");
    testsupport::LinkStandinResource(made);
    const auto flood = midi_fixtures::NoteFlood();
    std::ofstream(made + "/flood.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(flood.data()),
               static_cast<std::streamsize>(flood.size()));
    return made;
  }();
  return dir;
}

// Two tracks started in turn, as a run changes music. Each MIDI start's
// preparation is waited for outside the timing: the worker does it.
void StartTracks(benchmark::State& state, const char* first, const char* second) {
  kit::SetStartDirectory(GameDir());
  kit::headless::UseHeadlessBackend({});
  StartKit();
  PlayMusicFile(first, PLAY_LOOP);
  // The soundfont is read once per run, off the frame loop; this measures
  // the starts after it is in.
  kit::WaitForMidi();
  bool flip = false;
  for (auto _ : state) {
    PlayMusicFile(flip ? first : second, PLAY_LOOP);
    flip = !flip;
    state.PauseTiming();
    kit::WaitForMidi();
    state.ResumeTiming();
  }
  ShutdownKit();
}

void BM_MidiStart(benchmark::State& state) {
  StartTracks(state, "Resource\\Bgm\\05.bgm", "Resource\\Bgm\\21.bgm");
}
// A fixed count: the timed start is short and the untimed preparation long.
BENCHMARK(BM_MidiStart)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_OggStart(benchmark::State& state) {
  StartTracks(state, "Resource\\Bgm\\01.bgm", "Resource\\Bgm\\03.bgm");
}
BENCHMARK(BM_OggStart)->Unit(benchmark::kMillisecond)->Iterations(200);

// The 1.9 MB file of 475,200 note messages, started again and again: what
// the game's frame pays is a look at its first bytes; the worker reads it.
void BM_FloodStart(benchmark::State& state) {
  StartTracks(state, "flood.mid", "flood.mid");
}
BENCHMARK(BM_FloodStart)->Unit(benchmark::kMillisecond)->Iterations(200);

// The worker's preparation of that file: walking its events, merging the
// tracks and timing every message.
void BM_PrepareFlood(benchmark::State& state) {
  const auto file = midi_fixtures::NoteFlood();
  for (auto _ : state) {
    kit::MidiPrepared piece;
    std::string why;
    if (!kit::PrepareMidiPiece(file.data(), file.size(), kRate, &piece, &why))
      state.SkipWithError(why.c_str());
    benchmark::DoNotOptimize(piece.messages.data());
  }
}
BENCHMARK(BM_PrepareFlood)->Unit(benchmark::kMillisecond);

// The soundfont the game would use, read into a synthesiser once.
fluid_synth_t* Synth() {
  static fluid_synth_t* synth = [] {
    std::string failure;
    return kit::MakeSynth(kit::FindSoundFont(), kRate, &failure).synth;
  }();
  return synth;
}

std::shared_ptr<const kit::MidiPrepared> Prepared(const midi_fixtures::Bytes& file) {
  auto piece = std::make_shared<kit::MidiPrepared>();
  std::string why;
  kit::PrepareMidiPiece(file.data(), file.size(), kRate, piece.get(), &why);
  return piece;
}

// Reads of 1024 frames, one after another, through the flood: some 205
// messages a read, on as many voices as the synthesiser sounds.
void BM_FloodRead(benchmark::State& state) {
  if (!Synth()) return state.SkipWithError("no soundfont");
  const kit::SynthChannels start = kit::ResetSynth(Synth());
  kit::MidiSequencer sequencer(Prepared(midi_fixtures::NoteFlood()), true);
  kit::SynthOutput output(Synth(), &start);
  std::vector<float> out(kReadFrames * 2);
  for (auto _ : state) sequencer.Read(&output, out.data(), kReadFrames);
}
BENCHMARK(BM_FloodRead)->Unit(benchmark::kMillisecond);

// What one message handed to the synthesiser costs with 256 voices
// sounding on its channel. 0: a note struck
// into that full polyphony; 1: a controller change on that channel; 2: a
// GS reset (to every device: the synthesiser takes it as a reset of every
// channel and voice).
void BM_SynthMessage(benchmark::State& state) {
  if (!Synth()) return state.SkipWithError("no soundfont");
  const char reset[] = {0x41, 0x7F, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41};
  std::vector<float> out(64 * 2);
  int key = 0;
  for (auto _ : state) {
    if (state.range(0) == 2 || fluid_synth_get_active_voice_count(Synth()) < 256) {
      for (int note = 0; note < 256; ++note) fluid_synth_noteon(Synth(), 0, 20 + note % 90, 100);
      fluid_synth_write_float(Synth(), 64, out.data(), 0, 2, out.data(), 1, 2);
    }
    key = (key + 1) % 90;
    const auto start = std::chrono::steady_clock::now();
    if (state.range(0) == 0)
      fluid_synth_noteon(Synth(), 0, 20 + key, 100);
    else if (state.range(0) == 1)
      fluid_synth_cc(Synth(), 0, 7, key);
    else
      fluid_synth_sysex(Synth(), reset, sizeof reset, nullptr, nullptr, nullptr, 0);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_SynthMessage)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("note_controller_reset")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The dearest reads there are: each hands the synthesiser messages until
// its share of the time is spent, of notes struck into a full polyphony, of
// controller changes on sounding voices, or of GM resets (the dearest
// system-exclusive message the synthesiser takes: it resets every channel
// and voice).
midi_fixtures::Bytes Burst(int which) {
  using midi_fixtures::Bytes;
  Bytes events;
  if (which == 0)
    return midi_fixtures::MidiFile({midi_fixtures::Track(midi_fixtures::Chord(20000))});
  if (which == 1) {
    events = midi_fixtures::Chord(256);
    for (int i = 0; i < 20000; ++i)
      events.insert(events.end(), {0x00, 0xB0, 7, static_cast<uint8_t>(i % 128)});
  } else {
    for (int i = 0; i < 2000; ++i)
      events.insert(events.end(), {0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  }
  return midi_fixtures::MidiFile({midi_fixtures::Track(events)});
}

void BM_BurstRead(benchmark::State& state) {
  if (!Synth()) return state.SkipWithError("no soundfont");
  const auto piece = Prepared(Burst(static_cast<int>(state.range(0))));
  std::vector<float> out(kReadFrames * 2);
  const kit::SynthChannels start = kit::ResetSynth(Synth());
  kit::SynthOutput output(Synth(), &start);
  auto sequencer = std::make_unique<kit::MidiSequencer>(piece, false);
  int reads = 0;
  for (auto _ : state) {
    // A fresh start whenever the burst is near its end or too late to hand.
    if (++reads == 16) {
      state.PauseTiming();
      sequencer = std::make_unique<kit::MidiSequencer>(piece, false);
      reads = 0;
      state.ResumeTiming();
    }
    sequencer->Read(&output, out.data(), kReadFrames);
  }
}
BENCHMARK(BM_BurstRead)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("notes_controllers_resets")
    ->Unit(benchmark::kMillisecond);

// The synthesiser counting, for each message it is handed, whether it came
// in the step it is due in.
class LateCounter final : public kit::MidiOutput {
 public:
  explicit LateCounter(kit::MidiOutput* synth) : synth_(synth) {}
  void Channel(const kit::MidiMessage& message) override {
    // 64 frames: the synthesiser's step.
    late += rendered > message.time / 64 * 64;
    ++handed;
    synth_->Channel(message);
  }
  void SystemExclusive(const uint8_t* data, size_t length) override {
    synth_->SystemExclusive(data, length);
  }
  bool Render(float* out, int frames) override {
    rendered += static_cast<uint64_t>(frames);
    return synth_->Render(out, frames);
  }
  bool Sounding() override { return synth_->Sounding(); }
  void RestartChannels() override { synth_->RestartChannels(); }

  uint64_t late = 0;
  uint64_t handed = 0;
  uint64_t rendered = 0;

 private:
  kit::MidiOutput* synth_;
};

// Reads of 1024 frames through 15 channels bending their chords at every
// tick (86,400 bends a second), played once from the start again and again:
// the share of messages that come after the step they are due in.
void BM_DenseRead(benchmark::State& state) {
  if (!Synth()) return state.SkipWithError("no soundfont");
  const auto piece = Prepared(midi_fixtures::DenseBends(2));
  std::vector<float> out(kReadFrames * 2);
  kit::SynthChannels start = kit::ResetSynth(Synth());
  kit::SynthOutput synth(Synth(), &start);
  auto counter = std::make_unique<LateCounter>(&synth);
  auto sequencer = std::make_unique<kit::MidiSequencer>(piece, false);
  uint64_t late = 0;
  uint64_t handed = 0;
  for (auto _ : state) {
    if (counter->rendered + kReadFrames > piece->endFrame) {
      state.PauseTiming();
      late += counter->late;
      handed += counter->handed;
      start = kit::ResetSynth(Synth());
      counter = std::make_unique<LateCounter>(&synth);
      sequencer = std::make_unique<kit::MidiSequencer>(piece, false);
      state.ResumeTiming();
    }
    sequencer->Read(counter.get(), out.data(), kReadFrames);
  }
  late += counter->late;
  handed += counter->handed;
  state.counters["late"] =
      static_cast<double>(late) / static_cast<double>(std::max<uint64_t>(handed, 1));
}
BENCHMARK(BM_DenseRead)->Unit(benchmark::kMillisecond);

// The whole process: start-up, the battle-set load, arena 2's MIDI track
// and one frame, then shutdown.
void BM_HeadlessRunWithMidiMusic(benchmark::State& state) {
  const fs::path runner =
      fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "korvanth-headless";
  // Its log lines stay in its AppLog.txt, out of the table.
  const std::string command = "'" + runner.string() + "' --dir '" + GameDir() +
                              "' --frames 1 --battle 'players=2 chars=0,1 arena=2' 2>/dev/null";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("korvanth-headless failed");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_HeadlessRunWithMidiMusic)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The kit's lines go to the run's own AppLog.txt, not into the tables.
  kit::SetLogEcho(false);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(GameDir());
  return 0;
}
