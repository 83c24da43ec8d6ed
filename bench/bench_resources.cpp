// A whole battle-set load (four players, arena 0) from stand-in data, the
// stall a loading picture has to hide. Target: under 60 ms, the first load
// of a run as well as a later one.
//
// The first load of a run meets a fresh heap: most buffers are new memory
// the system hands over page by page. Each iteration of the first-load
// benchmark therefore runs this program again as a child that starts a kit,
// loads the menu set as start-up does, then the battle set, and reports how
// long that load took.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/battle_objects.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "platform/render/picture_memory.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "--first-load-in";
constexpr const char* kWarmedChildFlag = "--first-warmed-load-in";

fs::path ThisProgram() {
  return fs::read_symlink("/proc/self/exe");
}

// Stand-in data written by the generator beside the build's programs, once
// for the whole run.
const fs::path& StandinData() {
  static const fs::path dir = [] {
    const fs::path tool = ThisProgram().parent_path().parent_path() / "make-standin-data";
    const fs::path made =
        fs::temp_directory_path() / ("korvanth-bench-" + std::to_string(getpid()));
    const std::string command = "'" + tool.string() + "' '" + made.string() + "'";
    return std::system(command.c_str()) == 0 ? made : fs::path();
  }();
  return dir;
}

void StartKitForBattleSet(const fs::path& dir) {
  kit::SetStartDirectory(dir.string());
  kit::headless::UseHeadlessBackend({});
  StartKit();
  g_GameConfig.seVolume = 19;
  g_PlayerCount = 4;
  const int16_t characters[4] = {0, 2, 3, 0};
  for (int i = 0; i < 4; ++i) {
    g_Players[i].characterId = characters[i];
    g_CostumeSlot[i] = i;
  }
  g_ArenaId = 0;
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// The child: the first battle-set load of a fresh process, after the menu
// set that every run's start-up loads, and, when `warmed`, after the picture
// memory warm-up that the kit's start begins has ended (the game's logo and
// menus give it seconds; korvanth-headless --battle loads at once, while it
// runs). On stdout: its wall time in microseconds and the page faults it
// took, each a page of new memory.
int LoadOnceInFreshProcess(const char* dir, bool warmed) {
  StartKitForBattleSet(dir);
  LoadGameResources(RESOURCE_SET_MENU);
  if (warmed) kit::WaitForPictureMemoryWarmup();
  const long faults = PageFaults();
  const auto start = std::chrono::steady_clock::now();
  LoadGameResources(RESOURCE_SET_BATTLE);
  const auto took = std::chrono::steady_clock::now() - start;
  const long faulted = PageFaults() - faults;
  ShutdownKit();
  std::printf(
      "%lld %ld\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()),
      faulted);
  return 0;
}

// Argument 1: as the game runs it, the warm-up ended; 0: as soon as it can.
void BM_FirstBattleSetLoad(benchmark::State& state) {
  if (StandinData().empty()) {
    state.SkipWithError("make-standin-data failed");
    return;
  }
  const char* flag = state.range(0) != 0 ? kWarmedChildFlag : kChildFlag;
  const std::string command =
      "'" + ThisProgram().string() + "' " + flag + " '" + StandinData().string() + "'";
  long faults = 0;
  for (auto _ : state) {
    long long micros = -1;
    if (std::FILE* child = popen(command.c_str(), "r")) {
      if (std::fscanf(child, "%lld %ld", &micros, &faults) != 2) micros = -1;
      if (pclose(child) != 0) micros = -1;
    }
    if (micros < 0) {
      state.SkipWithError("the loading child failed");
      return;
    }
    state.SetIterationTime(static_cast<double>(micros) / 1e6);
  }
  state.counters["page_faults"] = static_cast<double>(faults);
}
BENCHMARK(BM_FirstBattleSetLoad)
    ->ArgName("warmed")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_WarmBattleSetLoad(benchmark::State& state) {
  if (StandinData().empty()) {
    state.SkipWithError("make-standin-data failed");
    return;
  }
  StartKitForBattleSet(StandinData());
  // Warm: the run has loaded the set before.
  LoadGameResources(RESOURCE_SET_BATTLE);
  for (auto _ : state) LoadGameResources(RESOURCE_SET_BATTLE);
  ShutdownKit();
}
BENCHMARK(BM_WarmBattleSetLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0)
    return LoadOnceInFreshProcess(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], kWarmedChildFlag) == 0) {
    return LoadOnceInFreshProcess(argv[2], true);
  }
  benchmark::Initialize(&argc, argv);
  // The kit's lines go to the run's own AppLog.txt, not into the tables.
  kit::SetLogEcho(false);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!StandinData().empty()) fs::remove_all(StandinData());
  return 0;
}
