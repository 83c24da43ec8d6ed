#include "story/story_music.h"

#include "core/numeric.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

constexpr int32_t FADE_FRAMES = 255;

}  // namespace

void StepMusicFadeOut(int32_t& frames) {
  // Counted no further than it matters, so a screen left standing cannot
  // run the counter over.
  if (frames > FADE_FRAMES) return;
  ++frames;
  if (frames < FADE_FRAMES) {
    const float left = static_cast<float>(FADE_FRAMES - frames) / 255.0f;
    const float step = static_cast<float>(VolumeStep(g_GameConfig.bgmVolume));
    SetMusicVolume(TruncToInt(left * step * 0.05f * 255.0f));
  } else if (frames == FADE_FRAMES) {
    StopMusicFile();
  }
}
