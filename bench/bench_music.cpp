// What starting music costs: a change of track within a run (the frame that
// asks for it pays), and a whole korvanth-headless run of one battle frame
// whose arena plays MIDI music. Targets: a MIDI start under 5 ms once the
// soundfont is in; the headless run well under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/midi_synth.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

// A game directory of its own (the kit logs into it) on the stand-in data.
const std::string& GameDir() {
  static const std::string dir = [] {
    std::string made = testsupport::FreshWorkDir("bench-music");
    testsupport::LinkStandinResource(made);
    return made;
  }();
  return dir;
}

// Two stand-in tracks of each kind, started in turn as a run changes music.
void StartTracks(benchmark::State& state, const char* first, const char* second) {
  kit::SetStartDirectory(GameDir());
  kit::headless::UseHeadlessBackend({});
  StartKit();
  PlayMusicFile(first, PLAY_LOOP);
  // The soundfont is read once per run, off the frame loop; this measures
  // the starts after it is in.
  kit::WaitForSoundFont();
  bool flip = false;
  for (auto _ : state) {
    PlayMusicFile(flip ? first : second, PLAY_LOOP);
    flip = !flip;
  }
  ShutdownKit();
}

void BM_MidiStart(benchmark::State& state) {
  StartTracks(state, "Resource\\Bgm\\05.bgm", "Resource\\Bgm\\21.bgm");
}
BENCHMARK(BM_MidiStart)->Unit(benchmark::kMillisecond);

void BM_OggStart(benchmark::State& state) {
  StartTracks(state, "Resource\\Bgm\\01.bgm", "Resource\\Bgm\\03.bgm");
}
BENCHMARK(BM_OggStart)->Unit(benchmark::kMillisecond);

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
