/*
 * Takes the shake offset once and hands it to both the battle picture and the cross-fade; if the
 * picture is not drawn, nothing after it runs, the round time included.
 */
#include "battle_scene/drawn_frame.h"

#include "battle/draw/battle_renderer.h"
#include "battle/draw/hud.h"
#include "battle/time_out.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/story_state.h"
#include "story/continue_screen.h"
#include "story/dialogue_scene.h"

void DrawBattleFrame() {
  const int32_t d = TakeShakeOffset();
  if (!DrawBattlePicture(d)) return;
  if (g_StoryPhase > 0) DrawStoryDialogue();
  if (g_TransitionFade > 0) DrawRoundCrossFade(d);
  UpdateRoundTime();
  if (g_ContinueScreen > 0) UpdateContinueScreen();
}
