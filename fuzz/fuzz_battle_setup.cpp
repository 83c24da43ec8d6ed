// The runner's --battle line-up over any text: a line-up it takes is one
// the menus could make, and one it refuses says so under the option's name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle_setup.h"

namespace {

using headless_runner::BattleSetup;

bool Within(const int32_t* values, int32_t players, int32_t min, int32_t max) {
  for (int32_t s = 0; s < players; ++s) {
    if (values[s] < min || values[s] > max) return false;
  }
  return true;
}

bool MenusCouldMake(const BattleSetup& setup) {
  const int32_t n = setup.players;
  if (n < 2 || n > 4 || setup.arena < 0 || setup.arena > 7) return false;
  if (setup.teamMode != 0 && setup.teamMode != 1) return false;
  if (!Within(setup.characters, n, 0, 10) || !Within(setup.costumes, n, 0, 3) ||
      !Within(setup.cpu, n, 0, 1) || !Within(setup.teams, n, 0, 1) ||
      !Within(setup.spellStock, n, 0, 2) || !Within(setup.power, n, 0, 4)) {
    return false;
  }
  bool taken[2] = {false, false};
  for (int32_t s = 0; s < n; ++s) taken[setup.teams[s]] = true;
  return setup.teamMode == 0 || (taken[0] && taken[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BattleSetup setup;
  std::string error;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (headless_runner::ParseBattleSetup(text, &setup, &error)) {
    if (!MenusCouldMake(setup)) std::abort();
  } else if (error.rfind("--battle: ", 0) != 0) {
    std::abort();
  }
  return 0;
}
