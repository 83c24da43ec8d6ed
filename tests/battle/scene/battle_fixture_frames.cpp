// The fixture's frames run the battle scene, so they link the whole game;
// they sit apart from the rest of the fixture, which the simulation's own
// suite links without the scenes and the drawing.
#include "battle/battle_fixture.h"
#include "battle/scene/battle_scene.h"
#include "core/loop_state.h"

void BattleTest::Frame() {
  UpdateBattleFrame();
  if (g_FreezeTimer == 0) {
    ++g_SceneClock;
  } else if (g_FreezeTimer > 0) {
    --g_FreezeTimer;
  }
  ++g_FrameCounter;
  g_CaptureRequest = 0;
  if (g_SlowMotionFrames > 0) --g_SlowMotionFrames;
}

void BattleTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}
