/*
 * Runs the real game inside the test process. SetUp prepares a fresh directory and clean global
 * state, and starts the game on the headless backend with the fixture's date. TearDown undoes
 * these steps in reverse. EnterTheBattle writes a line-up into the game's globals and switches to
 * the battle scene. An input script parsed once then sets the held keys for each frame.
 */
#include "in_process_battle.h"

#include <filesystem>
#include <sstream>

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "core/input.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/attract_demo.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "shell/main_loop.h"
#include "support/standin_data.h"

void InProcessBattle::SetUp() {
  dir_ = testsupport::FreshWorkDir("in-process");
  PrepareData(dir_);
  // The globals outlive each test in this one process, so every test starts from reset state.
  ResetMainLoopState();
  ResetInputState();
  ResetSettingsState();
  ResetBattleObjects();
  kit::headless::Options options;
  options.onPump = [] { return true; };
  options.date = date;
  kit::headless::UseHeadlessBackend(options);
  previousDir_ = kit::StartDirectory();
  kit::SetStartDirectory(dir_);
  ASSERT_EQ(StartGame(), StartOutcome::kRunLoop);
  // Set only after StartGame succeeds, because a failed ASSERT returns from SetUp early and
  // TearDown must then skip ShutdownGame.
  started_ = true;
}

void InProcessBattle::TearDown() {
  kit::headless::ReleaseAllKeys();
  kit::headless::SetJoypadBits(1, 0);
  if (started_) ShutdownGame();
  kit::SetStartDirectory(previousDir_);
  std::filesystem::remove_all(dir_);
}

void InProcessBattle::PrepareData(const std::string& gameDir) {
  testsupport::LinkStandinResource(gameDir);
}

void InProcessBattle::EnterTheBattle(const LineUp& lineUp) {
  g_PlayerCount = static_cast<int32_t>(lineUp.characters.size());
  g_TeamMode = 0;
  g_ArenaId = lineUp.arena;
  g_StoryMode = 0;
  g_AttractTimer = 0;
  for (size_t s = 0; s < lineUp.characters.size(); ++s) {
    g_Players[s].characterId = lineUp.characters[s];
    // A non-empty costume list must have at least one entry per character.
    if (!lineUp.costumes.empty()) g_CostumeSlot[s] = lineUp.costumes[s];
    g_CpuControlled[s] = lineUp.cpu ? 1 : 0;
    g_HandicapSpellStock[s] = 1;
    g_HandicapPower[s] = 2;
    g_ShotsFired[s] = 0;
  }
  EnterBattle();
  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 0;
}

void InProcessBattle::ParseScript(const std::string& text) {
  std::istringstream in(text);
  std::string error;
  ASSERT_TRUE(script_.Parse(in, &error)) << error;
}

void InProcessBattle::HoldScriptKeys(int frame) const {
  const headless_runner::HeldInput held = script_.At(frame);
  // Every key code is written, so any key the script does not hold on this frame is released.
  for (int key = 0; key < KEY_CODE_COUNT; ++key) kit::headless::SetKeyDown(key, held.keys[key]);
}
