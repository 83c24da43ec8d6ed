#include "core/music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/loop_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "support/standin_kit.h"

namespace {

class ArenaMusic : public StandinKit {
 protected:
  void SetUp() override {
    linkWholeTree = false;
    StandinKit::SetUp();
    testsupport::LinkStandinFilesWithQuickMusic(Dir());
  }
};

// Through the kit's music state: the track the arena asks for, looping, and
// the volume of the option's step, also when the arena has no track.
TEST_F(ArenaMusic, EachArenaStartsItsTrackLoopingAtTheOptionsVolume) {
  const struct {
    int storyMode, arena, forceNormal;
    const char* track;  // "" for none
  } cases[] = {
      {0, 0, 0, "Resource\\Bgm\\03.bgm"},
      {0, 1, 0, ""},
      {0, 2, 0, "Resource\\Bgm\\05.bgm"},
      {0, 3, 0, "Resource\\Bgm\\06.bgm"},
      {0, 4, 0, "Resource\\Bgm\\08.bgm"},
      {0, 5, 0, ""},
      {0, -1, 0, ""},
      {1, 0, 0, "Resource\\Bgm\\21.bgm"},
      {1, 2, 0, "Resource\\Bgm\\21.bgm"},
      {1, 3, 0, "Resource\\Bgm\\22.bgm"},
      {1, 4, 0, "Resource\\Bgm\\22.bgm"},
      {1, 1, 0, ""},
      {1, 3, 1, "Resource\\Bgm\\06.bgm"},
      {1, 0, 1, "Resource\\Bgm\\03.bgm"},
  };
  int32_t step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "story " << c.storyMode << " arena " << c.arena << " force " << c.forceNormal);
    // Every caller stops the music first; a volume left over must not pass.
    StopMusicFile();
    SetMusicVolume(MusicVolumeForStep(step) == 0 ? 1 : 0);
    g_StoryMode = c.storyMode;
    g_GameConfig.bgmVolume = step;
    PlayArenaBgm(c.arena, c.forceNormal);
    const kit::headless::MusicState music = kit::headless::CurrentMusic();
    EXPECT_EQ(music.path, c.track);
    EXPECT_EQ(music.loop, *c.track != 0);
    EXPECT_EQ(music.playing, *c.track != 0);
    EXPECT_EQ(music.volume, MusicVolumeForStep(step));
    step = (step + 3) % 21;
  }
  g_StoryMode = 0;
}

TEST(MusicVolume, StepsAndDamagedSteps) {
  const int expected[21] = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                            140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
  for (int step = 0; step <= 20; ++step) EXPECT_EQ(MusicVolumeForStep(step), expected[step]);
  // A damaged settings file's step counts as the nearest end.
  for (const int32_t step : {21, 1000, INT32_MAX}) EXPECT_EQ(MusicVolumeForStep(step), 255);
  for (const int32_t step : {-1, INT32_MIN}) EXPECT_EQ(MusicVolumeForStep(step), 0);
}

TEST(LoadingPicture, ChoiceFollowsTheDrawAndTheFrame) {
  EXPECT_EQ(LoadingPictureNumber(0, 0), 0);
  EXPECT_EQ(LoadingPictureNumber(3, 0), 3);
  EXPECT_EQ(LoadingPictureNumber(2, 101), 3);
  EXPECT_EQ(LoadingPictureNumber(2, 102), 0);
  // Consecutive frames with the same draw pick neighbouring pictures.
  EXPECT_EQ(LoadingPictureNumber(1, 40) + 1, LoadingPictureNumber(1, 41));
  EXPECT_EQ(LoadingPictureNumber(3, 2147483647), 2);
  EXPECT_EQ(LoadingPictureNumber(1, -2147483647 - 1), 1);
  EXPECT_EQ(LoadingPictureNumber(0, -1), 3);
}

class LoadingPictureFiles : public StandinKit {};

TEST_F(LoadingPictureFiles, LoadsTheChosenPictureAndNeverLeaksOne) {
  SeedRandom(7);
  const int draw = RandomInt(3);
  SeedRandom(7);
  g_FrameCounter = 5;
  const int32_t first = LoadLoadingPicture();
  ASSERT_TRUE(IsLoaded(first));
  EXPECT_EQ(g_LoadingPicture, first);

  // The same picture file loaded on its own is pixel for pixel the same.
  char path[32];
  std::snprintf(path, sizeof path, "Resource\\NLG\\%02d.nlg", LoadingPictureNumber(draw, 5));
  const int32_t reference = LoadImageFile(path);
  const kit::Image* a = kit::FindImage(first);
  const kit::Image* b = kit::FindImage(reference);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->pixels, b->pixels);
  DeleteImage(reference, 0);

  const int32_t second = LoadLoadingPicture();
  EXPECT_FALSE(IsLoaded(first));
  EXPECT_TRUE(IsLoaded(second));

  ClearDrawTarget();
  DrawLoadingPicture();
  EXPECT_EQ(ScreenPixel(320, 240), ImagePixel(second, 320, 240));
  FreeLoadingPicture();
  EXPECT_FALSE(IsLoaded(second));
  EXPECT_EQ(g_LoadingPicture, -1);
}

}  // namespace
