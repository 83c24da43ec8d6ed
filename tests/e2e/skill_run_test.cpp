// Skills and the familiar on the real program: the headless backend, the
// stand-in data (with an open head-up display frame, so the arena shows),
// the arena select's hand-off into a battle and the keyboard read from a
// runner script. A character-4 fighter's familiar trails it, waits while
// button 4 is held and trades places with it on C; a character-2 fighter
// dashes on C.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/battle_driver.h"
#include "battle/battle_objects.h"
#include "battle/effects.h"
#include "frontend/attract_demo.h"
#include "frontend/selection_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "script.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "story/story_state.h"
#include "support/picture_files.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIntroFrames = 310;

float Distance(float x1, float y1, float x2, float y2) {
  return std::hypot(x1 - x2, y1 - y2);
}

class SkillRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korvanth-skills-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(testing_support::StandinDataDir()) / "Resource", dir_ / "Resource",
             fs::copy_options::recursive);
    OpenTheFrame();
    ResetMainLoopState();
    ResetInputState();
    ResetSettingsState();
    ResetBattleObjects();
    kit::headless::Options options;
    options.onPump = [] { return true; };
    kit::headless::UseHeadlessBackend(options);
    previousDir_ = kit::StartDirectory();
    kit::SetStartDirectory(dir_.string());
    ASSERT_EQ(StartGame(), StartOutcome::kRunLoop);
    started_ = true;
  }
  void TearDown() override {
    if (started_) ShutdownGame();
    kit::SetStartDirectory(previousDir_);
    fs::remove_all(dir_);
  }

  // The stand-in head-up display frame is two solid cells; all colour key,
  // it lets the arena show as the real one does.
  void OpenTheFrame() const {
    testpics::Bytes rows;
    for (int i = 0; i < 640 * 480; ++i) rows.insert(rows.end(), {0, 255, 0});
    const testpics::Bytes png =
        testpics::WritePng(testpics::Png(640, 480, PNG_COLOR_TYPE_RGB, 8, rows));
    std::ofstream(dir_ / "Resource" / "fram.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  // A human fighter of the character against an idle character 2 on arena 0.
  static void EnterTheBattle(int16_t character) {
    g_PlayerCount = 2;
    g_TeamMode = 0;
    g_ArenaId = 0;
    g_StoryMode = 0;
    g_AttractTimer = 0;
    const int16_t characters[] = {character, 2};
    for (int32_t s = 0; s < 2; ++s) {
      g_Players[s].characterId = characters[s];
      g_CpuControlled[s] = 0;
      g_HandicapSpellStock[s] = 1;
      g_HandicapPower[s] = 2;
    }
    EnterBattle();
    g_SceneId = SCENE_BATTLE;
    g_SceneClock = 0;
  }

  void ParseScript(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    ASSERT_TRUE(script_.Parse(in, &error)) << error;
  }

  // Runs script frames up to and including last.
  void RunTo(int last) {
    for (; frame_ <= last; ++frame_) {
      const headless_runner::HeldInput held = script_.At(frame_);
      for (int key = 0; key < KEY_CODE_COUNT; ++key) {
        kit::headless::SetKeyDown(key, held.keys[key]);
      }
      ASSERT_TRUE(RunFrame());
    }
  }

 private:
  headless_runner::InputScript script_;
  int frame_ = 1;
  fs::path dir_;
  std::string previousDir_;
  bool started_ = false;
};

uint32_t Brightness(const std::vector<uint32_t>& frame, float x, float y) {
  const uint32_t pixel = frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
  return ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255);
}

TEST_F(SkillRun, TheFamiliarTrailsWaitsTradesPlacesAndGlowsWhereItStands) {
  ParseScript(
      "311-360 Right\n"
      "361-400 Down\n"
      "441 C\n"
      "480-519 A+Up\n");
  EnterTheBattle(4);
  const BattleObject& fighter = g_Players[0];
  const BattleObject& familiar = g_Familiars[0];

  RunTo(440);
  ASSERT_EQ(g_SceneId, SCENE_BATTLE);
  EXPECT_EQ(familiar.state, 1);
  EXPECT_LT(Distance(familiar.x, familiar.y, fighter.x, fighter.y - 24.0f), 20.0f)
      << "it hovers behind the fighter, who faces down";

  RunTo(453);
  const float fighterX = fighter.x;
  const float fighterY = fighter.y;
  const float familiarX = familiar.x;
  const float familiarY = familiar.y;
  EXPECT_EQ(fighter.state, STATE_SKILL);
  RunTo(454);  // the swap's 14th update
  EXPECT_LT(Distance(fighter.x, fighter.y, familiarX, familiarY), 2.0f);
  EXPECT_LT(Distance(familiar.x, familiar.y, fighterX, fighterY), 2.0f);

  RunTo(499);  // braked to a stop by button 4
  const float waitX = familiar.x;
  const float waitY = familiar.y;
  RunTo(519);
  EXPECT_LT(Distance(familiar.x, familiar.y, waitX, waitY), 0.5f) << "button 4 holds it";
  EXPECT_GT(Distance(fighter.x, fighter.y, waitX, waitY), 100.0f);

  // A hit-stop holds everything still while the frame is drawn: once with
  // the familiar in its place and once with it moved away. Its trail sparks,
  // left on every other update where it waits, glow there too and fill the
  // spot white on their own: they go first, so that the familiar alone makes
  // the difference.
  std::fill(std::begin(g_EffectInUse), std::end(g_EffectInUse), int16_t{0});
  g_FreezeTimer = 5;
  RunTo(520);
  const std::vector<uint32_t> with = kit::headless::PresentedFrame();
  g_Familiars[0].x += 200.0f;
  RunTo(521);
  const std::vector<uint32_t> without = kit::headless::PresentedFrame();
  EXPECT_GT(Brightness(with, waitX, waitY), Brightness(without, waitX, waitY) + 60);
}

TEST_F(SkillRun, ACharacterTwoFighterDashesTenPixelsAFrame) {
  ParseScript(
      "311-330 Right\n"
      "331 C\n");
  EnterTheBattle(2);
  const BattleObject& fighter = g_Players[0];
  RunTo(334);
  EXPECT_EQ(fighter.state, STATE_SKILL);
  const float x = fighter.x;
  RunTo(335);  // the dash's fifth update
  EXPECT_NEAR(fighter.x - x, 10.0f, 0.01f);
  RunTo(360);
  EXPECT_EQ(fighter.state, STATE_IDLE);
}

}  // namespace
