/*
 * Builds one crowded four-player battle frame for tests by writing the global battle records
 * directly, then draws it. StartHeavyFrameKit must run once first: it starts the kit on the
 * headless backend, sets the line-up and config, and loads the battle resources. SetUpHeavyFrame
 * then resets the loop and battle state and refills fighters, shots and arena objects from the
 * part bits. Each filler rewrites its records whether its part is on or off. DrawHeavyFrame
 * clears, draws and advances the scene clock, so repeated calls give the frames that follow as
 * animations move on.
 */
#include "heavy_battle_frame.h"

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/items.h"
#include "battle_scene/drawn_frame.h"
#include "core/battle_objects.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace testsupport {

namespace {

// Character id per slot; StartHeavyFrameKit loads resources for these, so the fighters and shots
// must use the same ids.
constexpr int16_t kLineUp[4] = {0, 1, 2, 3};
constexpr int kBlocks = 60;
constexpr int kItems = 24;

void PlaceFighters(bool onScreen) {
  for (int s = 0; s < 4; ++s) {
    BattleObject& p = g_Players[s];
    p = BattleObject{};
    p.characterId = kLineUp[s];
    p.slot = static_cast<int16_t>(s);
    p.state = STATE_WALK;
    p.timer = 20;
    p.heading = 40 * s;
    // Without the fighters part the players still exist but sit at x -400, left of the screen, and
    // get no power-up or low-life pulse.
    p.x = onScreen ? 180.0f + 90.0f * s : -400.0f;
    p.y = 200.0f + 40.0f * s;
    p.holdFlag = 1;  // afterimages
    p.recovery = 12;
    // Trail points step 8 px left of the fighter so the afterimage trail has visible length from
    // the first frame.
    for (int k = 0; k < TRAIL_LENGTH; ++k) {
      p.trailX[k] = p.x - 8.0f * k;
      p.trailY[k] = p.y;
    }
    g_PowerUpFrames[s] = onScreen ? 500 : 0;
    g_SpellBar[s] = 600;
    g_SpellBarMax[s] = 1000;
    g_LowLifeLatch[s] = onScreen ? 1 : 0;
    g_SkipMapCollision[s] = 0;
  }
}

// Each character's attacks 1 to 4 in turn, spread over the arena, with
// their trails behind them.
void FillShotPool(bool live) {
  for (int i = 0; i < SHOT_CAPACITY; ++i) {
    BattleObject& shot = g_Shots[i];
    shot = BattleObject{};
    // The slot cycles with every shot and the attack number with every four shots: shot 5 is slot
    // 1, attack 2.
    const int s = i % 4;
    shot.state = live ? 1 : 0;
    shot.slot = static_cast<int16_t>(s);
    shot.characterId = kLineUp[s];
    shot.attackNumber = 1 + (i / 4) % 4;
    shot.timer = 10 + i % 20;
    shot.heading = (i * 37) & 255;
    shot.hp = i % 8;
    // Multiplying by odd steps and taking remainders scatters shots over x 40..599 and y 40..439;
    // shot 3 lands at x 331, y 223.
    shot.x = static_cast<float>(40 + (i * 97) % 560);
    shot.y = static_cast<float>(40 + (i * 61) % 400);
    for (int k = 0; k < TRAIL_LENGTH; ++k) {
      shot.trailX[k] = shot.x - 6.0f * k;
      shot.trailY[k] = shot.y - 3.0f * k;
    }
    // Every eighth shot is marked to draw on top, so both drawing orders are exercised.
    g_ShotHitInfo[i].drawOnTop = i % 8 == 0 ? 1 : 0;
  }
}

void PlaceArenaObjects(bool present) {
  // Cleared first so a frame without arena objects has no blocks left from an earlier setup.
  for (int32_t& cell : g_MapCells) cell = 0;
  for (int i = 0; present && i < kBlocks; ++i) {
    // Rows run 2..12, and (i*7)%14 is only 0 or 7, so blocks sit in columns 3 and 10; i = 0 sets
    // row 2, column 3 to 1, i = 1 sets row 3, column 10 to 2.
    g_MapCells[(2 + i % 11) * MAP_COLUMNS + 3 + (i * 7) % 14] = 1 + i % 2;
  }
  for (int i = 0; i < ITEM_CAPACITY; ++i) {
    // Only the first 24 records are live when objects are present; the rest are written too but
    // left free.
    g_ItemState[i] = present && i < kItems ? 1 : 0;
    g_Items[i] = ItemRecord{};
    g_Items[i].kind = i % 6;
    g_Items[i].age = 30 + i;
    // Items line up along y 380 at 20 px steps, record 23 ending at x 520.
    g_Items[i].x = static_cast<float>(60 + 20 * i);
    g_Items[i].y = 380.0f;
  }
}

}  // namespace

void StartHeavyFrameKit(const std::string& gameDir) {
  kit::SetStartDirectory(gameDir);
  kit::headless::UseHeadlessBackend({});
  StartKit();
  SetGameConfigDefaults();
  g_GameConfig.effectsLevel = 0;  // lavish: every block drawn twice
  g_PlayerCount = 4;
  g_ArenaId = 0;
  for (int s = 0; s < 4; ++s) {
    g_Players[s].characterId = kLineUp[s];
    g_CostumeSlot[s] = s;
  }
  // Loaded after the line-up and costume slots are set, so the battle set matches these
  // characters.
  LoadGameResources(RESOURCE_SET_BATTLE);
}

void SetUpHeavyFrame(int64_t parts) {
  ResetLoopState();
  ResetBattleObjects();
  PlaceFighters((parts & kFrameFighters) != 0);
  FillShotPool((parts & kFrameShots) != 0);
  PlaceArenaObjects((parts & kFrameArenaObjects) != 0);
  g_SceneId = SCENE_BATTLE;
  g_SceneClock = 1000;
  g_RoundClock = 1000;
  g_ScreenShake = 0;
}

void DrawHeavyFrame() {
  ClearDrawTarget();
  DrawBattleFrame();
  // Advancing the scene clock is what makes the next call draw the following animation frame.
  ++g_SceneClock;
}

}  // namespace testsupport
