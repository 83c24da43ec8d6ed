#include "core/music.h"

#include <cstdio>

#include "core/loop_state.h"
#include "core/numeric.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/kit.h"

int32_t g_LoadingPicture;

namespace {

// The arena's own track, or null for arenas without one.
const char* ArenaTrack(int32_t arena) {
  switch (arena) {
    case 0:
      return "Resource\\Bgm\\03.bgm";
    case 2:
      return "Resource\\Bgm\\05.bgm";
    case 3:
      return "Resource\\Bgm\\06.bgm";
    case 4:
      return "Resource\\Bgm\\08.bgm";
    default:
      return nullptr;
  }
}

// The story's dialogue track of the arena, or null.
const char* StoryTrack(int32_t arena) {
  switch (arena) {
    case 0:
    case 2:
      return "Resource\\Bgm\\21.bgm";
    case 3:
    case 4:
      return "Resource\\Bgm\\22.bgm";
    default:
      return nullptr;
  }
}

}  // namespace

const char* ArenaBgmPath(int32_t arena, int32_t forceNormal) {
  return g_StoryMode > 0 && forceNormal == 0 ? StoryTrack(arena) : ArenaTrack(arena);
}

int32_t MusicVolumeForStep(int32_t step) {
  return TruncToInt(static_cast<float>(VolumeStep(step)) * 0.05f * 255.0f);
}

int32_t LoadingPictureNumber(int32_t draw, int32_t frameCounter) {
  // Kept within 0-3 even once the frame counter has wrapped.
  const int64_t sum = static_cast<int64_t>(draw) + frameCounter;
  return static_cast<int32_t>((sum % 4 + 4) % 4);
}

void PlayArenaBgm(int32_t arena, int32_t forceNormal) {
  const char* track = ArenaBgmPath(arena, forceNormal);
  if (track != nullptr) PlayMusicFile(track, PLAY_LOOP);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
}

int32_t LoadLoadingPicture() {
  // A picture still held from an earlier call must not leak.
  DeleteImage(g_LoadingPicture, 0);
  char path[32];
  std::snprintf(path, sizeof path, "Resource\\NLG\\%02d.nlg",
                LoadingPictureNumber(RandomInt(3), g_FrameCounter));
  g_LoadingPicture = LoadImageFile(path);
  return g_LoadingPicture;
}

void DrawLoadingPicture() {
  SetDrawTint(255, 255, 255);
  SetSmoothScaling(0);
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(0, 0, g_LoadingPicture, 1);
}

void FreeLoadingPicture() {
  DeleteImage(g_LoadingPicture, 0);
  // A freed picture's handle must never name a later one.
  g_LoadingPicture = -1;
}
