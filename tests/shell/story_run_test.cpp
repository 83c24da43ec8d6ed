// A story run through the real battle scene: a stage's dialogue into its
// battle, the won battle's aftermath, the tally, and the next stage's
// dialogue; the prologue into the first stage; and the lost first battle
// that goes on all the same.
#include "story/story_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "battle/battle_driver.h"
#include "core/battle_objects.h"
#include "core/music.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/main_loop.h"
#include "shell/scenes.h"
#include "story/story_scene_fixture.h"

namespace {

class StoryRun : public StorySceneTest {
 protected:
  void SetUp() override {
    StorySceneTest::SetUp();
    // Into the battle and out of it, as the game runs its scenes.
    runScene_ = RunScene;
    UseStandinData();
    g_Players[0].characterId = 0;
  }

  // A script file's text as the game reads it, to tell which one is loaded
  // (several of them open with a comment line).
  static std::string ScriptFile(const char* path) {
    std::string text;
    if (std::FILE* file = OpenGameFile(path, "r")) {
      for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
      std::fclose(file);
    }
    return text;
  }

  // As many bytes of the script buffer as the file holds: the bytes of a
  // longer script read before may follow them.
  static std::string LoadedScript(const std::string& file) {
    return std::string(reinterpret_cast<const char*>(g_ScriptText), file.size());
  }

  // Frames with slot 0's button 1 pressed every 10th, until the condition
  // holds; false when it never does.
  bool PressOnUntil(const std::function<bool()>& done, int32_t limit = 3000) {
    for (int32_t frame = 1; frame <= limit; ++frame) {
      if (frame % 10 == 0) {
        Frame({{0, IN_B1}});
      } else {
        Frame();
      }
      if (done()) return true;
    }
    return false;
  }

  // The round, under way for a few frames, ends with slot `winner` taking
  // it: the last frame of the round-end countdown (waiting out any freeze
  // a fighter starts).
  void DecideRound(int32_t winner) {
    Frames(10);
    CreditRoundWin(winner);
    g_RoundEndTimer = 1;
    for (int32_t i = 0; i < 200 && g_RoundEndTimer > 0; ++i) Frame();
  }
};

constexpr int32_t kMusicStep = 13;

// The piece asked of the kit, looping at the volume of kMusicStep.
void ExpectLoopingMusic(const char* piece) {
  const kit::headless::MusicState music = kit::headless::CurrentMusic();
  EXPECT_EQ(music.path, piece);
  EXPECT_TRUE(music.loop);
  EXPECT_EQ(music.volume, MusicVolumeForStep(kMusicStep));
}

TEST_F(StoryRun, AStageGoesFromItsDialogueThroughTheBattleAndTheTallyToTheNext) {
  g_GameConfig.bgmVolume = kMusicStep;
  BeginStoryRun(1);
  ASSERT_EQ(g_StoryPhase, 1);
  ExpectLoopingMusic("Resource\\Bgm\\21.bgm");
  ASSERT_TRUE(PressOnUntil([] { return g_StoryPhase == 0; })) << "the dialogue never closes";
  ExpectLoopingMusic("Resource\\Bgm\\03.bgm");
  EXPECT_GT(g_AppearCounter[0], 29) << "the player never entered";
  EXPECT_EQ(DeleteImage(g_StoryPortraits[0], 0), -1) << "the portraits outlive the dialogue";
  DecideRound(0);
  EXPECT_GT(g_RoundNumber, 0) << "the battle does not run";
  EXPECT_EQ(g_StoryStage, 2);
  EXPECT_EQ(g_StoryPhase, 119);
  EXPECT_EQ(g_StoryFade, 32);
  ASSERT_TRUE(PressOnUntil([] { return g_SceneId == SCENE_STORY_TALLY; }));
  EXPECT_EQ(g_StoryPhase, 1);
  EXPECT_EQ(g_AppearCounter[1], 0) << "the opponent's exit left it in place";
  Frames(2);
  EXPECT_LT(kit::headless::CurrentMusic().volume, MusicVolumeForStep(kMusicStep))
      << "the tally does not fade the music";

  ASSERT_TRUE(PressOnUntil([] { return g_SceneId == SCENE_BATTLE; }));
  EXPECT_EQ(g_StoryStage, 3);
  ExpectLoopingMusic("Resource\\Bgm\\21.bgm");
  EXPECT_EQ(g_PlayerCount, 3);
  EXPECT_EQ(g_Players[0].characterId, 0);
  ASSERT_TRUE(PressOnUntil([] { return g_StoryPhase == 0; }));
  EXPECT_GT(g_AppearCounter[2], 29) << "player 3 never entered";
}

TEST_F(StoryRun, ThePrologueLeadsIntoTheFirstStage) {
  BeginStoryRun(0);
  EXPECT_EQ(g_Players[0].characterId, 0);
  EXPECT_EQ(g_Players[1].characterId, 9);
  ASSERT_TRUE(PressOnUntil([] { return g_StoryStage == 1; }));
  EXPECT_EQ(g_StoryPhase, 1);
  EXPECT_EQ(g_Players[1].characterId, 1);
  const std::string first = ScriptFile("Resource\\Srd\\01.srd");
  EXPECT_EQ(LoadedScript(first), first) << "stage 1's script is not loaded";
  ASSERT_TRUE(PressOnUntil([] { return g_StoryPhase == 0; }));
}

TEST_F(StoryRun, TheLostFirstBattleGoesOnToTheSecondStageWithItsOwnScript) {
  BeginStoryRun(1);
  ASSERT_TRUE(PressOnUntil([] { return g_StoryPhase == 0; }));
  DecideRound(1);
  EXPECT_EQ(g_StoryStage, 2);
  EXPECT_EQ(g_MatchWinner, 1);
  EXPECT_EQ(g_ContinueScreen, 0);
  const std::string lost = ScriptFile("Resource\\Srd\\02b.srd");
  EXPECT_EQ(LoadedScript(lost), lost) << "the lost battle's script is not loaded";
  ASSERT_TRUE(PressOnUntil([] { return g_SceneId == SCENE_STORY_TALLY; }));
}

TEST_F(StoryRun, ALostLaterBattleOffersToContinue) {
  BeginStoryRun(3);
  ASSERT_TRUE(PressOnUntil([] { return g_StoryPhase == 0; }));
  DecideRound(1);
  EXPECT_EQ(g_ContinueScreen, 1) << "the overlay is not up";
  Frame();
  EXPECT_GT(g_ContinueScreen, 1) << "the overlay is not drawn";
  EXPECT_EQ(g_StoryStage, 3);
}

}  // namespace
