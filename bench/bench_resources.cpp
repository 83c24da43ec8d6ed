// A whole battle-set load (four players, arena 0) from stand-in data, the
// stall a loading picture has to hide. Target: under 150 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/battle_objects.h"
#include "frontend/selection_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/resources.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Stand-in data written by the generator beside the build's programs.
fs::path MakeStandinData() {
  const fs::path tool =
      fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "make-standin-data";
  const fs::path dir = fs::temp_directory_path() / ("korvanth-bench-" + std::to_string(getpid()));
  const std::string command = "'" + tool.string() + "' '" + dir.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return dir;
}

void BM_LoadBattleSet(benchmark::State& state) {
  const fs::path dir = MakeStandinData();
  if (dir.empty()) {
    state.SkipWithError("make-standin-data failed");
    return;
  }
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
  for (auto _ : state) LoadGameResources(RESOURCE_SET_BATTLE);
  ShutdownKit();
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadBattleSet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
