// The music of each scene on the real program, read through the kit's music
// state: which piece a scene starts, whether it loops, and that it plays at
// the volume of the option's step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/battle_objects.h"
#include "core/music.h"
#include "core/settings.h"
#include "frontend/versus_result.h"
#include "in_process_battle.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/main_loop.h"
#include "support/standin_data.h"

namespace {

constexpr int32_t kStep = 13;

class MusicRun : public InProcessBattle {
 protected:
  void PrepareData(const std::string& gameDir) override {
    testsupport::LinkStandinFilesWithQuickMusic(gameDir);
  }

  // Another piece at another volume: a scene that starts no piece of its
  // own, or sets no volume, leaves this one showing.
  static void PlayOtherMusic() {
    PlayMusicFile("Resource\\Bgm\\22.bgm", PLAY_ONCE);
    SetMusicVolume(1);
  }
};

void LeaveTheOpeningLogo() {
  g_SceneId = SCENE_OPENING_LOGO;
  g_SceneClock = 450;
  RunFrame();
}

void EndTheMatch() {
  g_MatchWinner = 1;
  g_RoundClock = 0;
  RunFrame();
}

void LeaveTheResult() {
  g_SceneId = SCENE_VERSUS_RESULT;
  g_SceneClock = 1000;
  g_ResultStatsPage = 1;
  g_SceneExitTimer = 1;
  RunFrame();
}

void PressF1InTheBattle() {
  kit::headless::SetKeyDown(KEY_F1, true);
  RunFrame();
  RunFrame();
  kit::headless::SetKeyDown(KEY_F1, false);
}

TEST_F(MusicRun, EachSceneStartsItsPieceLoopingOrOnceAtTheOptionsVolume) {
  const struct {
    const char* what;
    std::function<void()> run;
    int32_t scene;      // where the run leaves the game
    const char* piece;  // "" for none
    bool loop;
  } cases[] = {
      {"title after the logo", LeaveTheOpeningLogo, SCENE_TITLE, "Resource\\Bgm\\01.bgm", true},
      {"battle on arena 0",
       [] {
         EnterTheBattle({.arena = 0, .characters = {0, 2}});
       },
       SCENE_BATTLE, "Resource\\Bgm\\03.bgm", true},
      {"battle on arena 1",
       [] {
         EnterTheBattle({.arena = 1, .characters = {0, 2}});
       },
       SCENE_BATTLE, "", false},
      {"battle on arena 2",
       [] {
         EnterTheBattle({.arena = 2, .characters = {0, 2}});
       },
       SCENE_BATTLE, "Resource\\Bgm\\05.bgm", true},
      {"battle on arena 3",
       [] {
         EnterTheBattle({.arena = 3, .characters = {0, 2}});
       },
       SCENE_BATTLE, "Resource\\Bgm\\06.bgm", true},
      {"battle on arena 4",
       [] {
         EnterTheBattle({.arena = 4, .characters = {0, 2}});
       },
       SCENE_BATTLE, "Resource\\Bgm\\08.bgm", true},
      {"match end", EndTheMatch, SCENE_VERSUS_RESULT, "Resource\\Bgm\\02.bgm", false},
      {"result left", LeaveTheResult, SCENE_CHARACTER_SELECT, "Resource\\Bgm\\01.bgm", true},
      {"F1 in a battle",
       [] {
         EnterTheBattle({.arena = 2, .characters = {0, 2}});
         PlayOtherMusic();
         PressF1InTheBattle();
       },
       SCENE_TITLE, "Resource\\Bgm\\01.bgm", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayOtherMusic();
    g_GameConfig.bgmVolume = kStep;
    c.run();
    ASSERT_EQ(g_SceneId, c.scene);
    const kit::headless::MusicState music = kit::headless::CurrentMusic();
    EXPECT_EQ(music.path, c.piece);
    EXPECT_EQ(music.loop, c.loop);
    EXPECT_EQ(music.playing, *c.piece != 0);
    EXPECT_EQ(music.volume, MusicVolumeForStep(kStep));
  }
}

}  // namespace
