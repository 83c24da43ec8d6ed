// The fixture's frames run the battle scene, so they link the whole game;
// they sit apart from the rest of the fixture, which the simulation's own
// suite links without the scenes and the drawing.
#include "battle/battle_fixture.h"
#include "battle_scene/battle_scene.h"
#include "core/loop_state.h"

void BattleTest::Frame() {
  UpdateBattleFrame();
  EndFrame();
}

void BattleTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}
