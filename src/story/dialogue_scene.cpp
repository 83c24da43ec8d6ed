#include "story/dialogue_scene.h"

#include <cstdint>

#include "battle/dialogue_script.h"
#include "battle/round_rules.h"
#include "core/battle_objects.h"
#include "core/music.h"
#include "core/numeric.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/kit.h"
#include "story/dialogue_step.h"

namespace {

constexpr int32_t BAR_HEIGHT = 32;
constexpr int32_t PORTRAIT_Y = 166;
constexpr int32_t PORTRAIT_SETTLE_FRAMES = 10;

// Where side s (0 left, 1 right) stands before it steps toward or away
// from the centre.
int32_t PortraitBaseX(int32_t side) {
  return 160 + 320 * side;
}

// +1 on the left, -1 on the right: the way toward the centre.
int32_t Inward(int32_t side) {
  return 1 - 2 * side;
}

struct Place {
  int32_t x;
  int32_t y;
};

// At rest the speaking side stands 5 px toward the centre and 3 px up, the
// silent side 5 px outward and 3 px down; after a change of speaker both
// walk there over the 10 frames of the page-advance animation.
Place PortraitPlace(int32_t side, bool speaking, int32_t settle) {
  const float step = speaking ? 1.0f : -1.0f;
  const float k = static_cast<float>(settle);
  return {TruncToInt(static_cast<float>(PortraitBaseX(side)) +
                     static_cast<float>(Inward(side)) * step * 0.5f * k),
          TruncToInt(static_cast<float>(PORTRAIT_Y) - step * 0.3f * k)};
}

int32_t PortraitHandle(int32_t side) {
  const int32_t type = g_PortraitType[side];
  const int32_t expression = g_PortraitExpression[side];
  if (type < 0 || type >= STORY_PORTRAIT_SHEETS || expression < 0 ||
      expression >= STORY_PORTRAIT_CELLS) {
    return -1;
  }
  return g_StoryPortraits[STORY_PORTRAIT_CELLS * type + expression];
}

void DrawPortrait(int32_t side, bool speaking, Place at) {
  if (g_PortraitType[side] == PORTRAIT_HIDDEN) return;
  if (speaking) {
    SetDrawTint(255, 255, 255);
    SetBlendMode(BLEND_NONE, 255);
  } else {
    SetDrawTint(160, 160, 160);
    SetBlendMode(BLEND_ALPHA, 224);
  }
  DrawImageRotated(at.x, at.y, 1.0, 0.0, PortraitHandle(side), 1, side);
}

// The silent side first, so the speaking side stands in front where the
// two pictures overlap.
template <typename PlaceOf>
void DrawPortraits(PlaceOf placeOf) {
  const int32_t speaker = g_SpeakerSide == 1 ? 1 : 0;
  const int32_t silent = 1 - speaker;
  DrawPortrait(silent, false, placeOf(silent, false));
  DrawPortrait(speaker, true, placeOf(speaker, true));
}

void DrawBars(int32_t height) {
  SetDrawTint(255, 255, 255);
  SetBlendMode(BLEND_NONE, 255);
  const uint32_t black = PackScreenColor(0, 0, 0);
  DrawRectangle(0, 0, 640, height, black, 1);
  DrawRectangle(0, 480 - height, 640, 480, black, 1);
}

void DrawTextBox(int32_t alpha) {
  SetBlendMode(BLEND_ALPHA, alpha);
  DrawRectangle(24, 330, 616, 422, PackScreenColor(0, 0, 0), 1);
}

// Blend amounts that grow or shrink with the fade, truncated.
int32_t FadeAmount(int32_t frames, float full) {
  return TruncToInt(static_cast<float>(frames) / 32.0f * full);
}

void DrawOpening(int32_t fade) {
  DrawBars(BAR_HEIGHT);
  // Both slide in from beyond the screen edges.
  DrawPortraits([fade](int32_t side, bool) {
    return Place{PortraitBaseX(side) - 2 * Inward(side) * fade * fade, PORTRAIT_Y};
  });
  DrawTextBox(FadeAmount(STORY_FADE_FRAMES - fade, 160.0f));
}

void StartBattleMusic() {
  StopMusicFile();
  PlayArenaBgm(g_ArenaId, 1);
  SetMusicVolume(MusicVolumeForStep(g_GameConfig.bgmVolume));
}

void DrawPlaying() {
  DrawBars(BAR_HEIGHT);
  BattleObject& lead = g_Players[0];
  const int32_t settle =
      g_SpeakerChanged == 1 ? PORTRAIT_SETTLE_FRAMES - lead.timer2 : PORTRAIT_SETTLE_FRAMES;
  DrawPortraits(
      [settle](int32_t side, bool speaking) { return PortraitPlace(side, speaking, settle); });
  DrawTextBox(192);
  SetBlendMode(BLEND_NONE, 255);
  // The page reads at full brightness whichever portrait was drawn last.
  SetDrawTint(255, 255, 255);
  if (StepDialogue(g_StoryStage) == 1) {
    g_StoryFade = STORY_FADE_FRAMES;
    if (g_StoryStage % 2 != 0) StartBattleMusic();
  }
  if (lead.timer2 > 0) --lead.timer2;
}

void DrawClosing(int32_t fade) {
  const bool prologue = g_StoryStage == 0;
  DrawBars(prologue ? BAR_HEIGHT : fade);
  const int32_t away = STORY_FADE_FRAMES - fade;
  DrawPortraits([away](int32_t side, bool speaking) {
    Place at = PortraitPlace(side, speaking, PORTRAIT_SETTLE_FRAMES);
    at.x -= 2 * Inward(side) * away * away;
    return at;
  });
  DrawTextBox(FadeAmount(fade, 160.0f));
  if (prologue) {
    SetBlendMode(BLEND_ALPHA, FadeAmount(away, 255.0f));
    DrawRectangle(0, 0, 640, 480, PackScreenColor(0, 0, 0), 1);
  }
}

}  // namespace

void DrawStoryDialogue() {
  const int32_t fade = g_StoryFade;
  const int32_t phase = g_StoryPhase;
  if (fade > 0 && phase <= STORY_PHASE_DIALOGUE_OVER) {
    DrawOpening(fade);
  } else if (fade == 0 && phase >= STORY_PHASE_DIALOGUE_RUNNING) {
    DrawPlaying();
  } else if (fade == 0) {
    DrawBars(BAR_HEIGHT);
  } else if (fade > 0) {
    DrawClosing(fade);
  }
  SetDrawTint(255, 255, 255);
}
