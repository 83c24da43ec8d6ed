// Skills and the familiar on the real program: the headless backend, the
// stand-in data (with an open head-up display frame, so the arena shows),
// the arena select's hand-off into a battle and the keyboard read from a
// runner script. A character-4 fighter's familiar trails it, waits while
// button 4 is held and trades places with it on C; a character-2 fighter
// dashes on C.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/effects.h"
#include "core/battle_objects.h"
#include "in_process_battle.h"
#include "platform/headless/headless.h"
#include "shell/main_loop.h"
#include "support/pixel_colors.h"
#include "support/screenshots.h"
#include "support/standin_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIntroFrames = 310;

float Distance(float x1, float y1, float x2, float y2) {
  return std::hypot(x1 - x2, y1 - y2);
}

class SkillRun : public InProcessBattle {
 protected:
  // The stand-in head-up display frame is two solid cells; all colour key,
  // it lets the arena show as the real one does.
  void PrepareData(const std::string& gameDir) override {
    testsupport::LinkStandinFiles(gameDir);
    testsupport::WriteFlatPng(fs::path(gameDir) / "Resource" / "fram.dat", 0x00FF00);
  }

  // A human fighter of the character against an idle character 2 on arena 0.
  static void EnterTheBattle(int16_t character) {
    InProcessBattle::EnterTheBattle({.arena = 0, .characters = {character, 2}});
  }

  // Runs script frames up to and including last.
  void RunTo(int last) {
    for (; frame_ <= last; ++frame_) {
      HoldScriptKeys(frame_);
      ASSERT_TRUE(RunFrame());
    }
  }

 private:
  int frame_ = 1;
};

int Brightness(const std::vector<uint32_t>& frame, float x, float y) {
  return testsupport::Brightness(frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]);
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
