#include "shell/state_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/battle_objects.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "frontend/attract_demo.h"
#include "frontend/selection_state.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "story/story_state.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(KORVANTH_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StateHashTest, HasherIsFnv1aOverLittleEndianBytes) {
  StateHasher empty;
  EXPECT_EQ(empty.Value(), 0xcbf29ce484222325ull);
  StateHasher a;
  a.Add(static_cast<uint8_t>('a'));
  EXPECT_EQ(a.Value(), 0xaf63dc4c8601ec8cull);
  // 0x64636261 as four bytes is the text "abcd".
  StateHasher word;
  word.Add(static_cast<int32_t>(0x64636261));
  StateHasher bytes;
  for (const char c : std::string("abcd")) bytes.Add(static_cast<uint8_t>(c));
  EXPECT_EQ(word.Value(), bytes.Value());
}

TEST(StateHashTest, EveryFieldChangesTheHash) {
  const std::function<void(int)> changes[] = {
      [](int d) { g_SceneClock += d; },
      [](int d) { g_FrameStartUs += d; },
      [](int d) { g_HeldButton[4][3] += d; },
      [](int d) { g_KeyConfig[3][4] += d; },
      [](int d) { g_GameConfig.spare1 += d; },
      [](int d) { g_DisplayConfig.halfRatePresent += d; },
      [](int d) { g_CostumeTaken[3][3] += d; },
      [](int d) { g_HandicapPanelRow[3] += d; },
      [](int d) { g_Players[0].characterId += d; },
      [](int d) { g_Players[3].slot += d; },
      [](int d) { g_Shots[SHOT_CAPACITY - 1].z += d; },
      [](int d) { g_ShotHitInfo[SHOT_CAPACITY - 1].drawOnTop += d; },
      [](int d) { g_ShotHitFlags[SHOT_CAPACITY - 1][PLAYER_SLOTS - 1] += d; },
      [](int d) { g_ArenaHazards[ARENA_HAZARD_CAPACITY - 1].trailZ[TRAIL_LENGTH - 1] += d; },
      [](int d) { g_Familiars[2].holdFlag += d; },
      [](int d) { g_KoParticleVy[3][KO_PARTICLES - 1] += d; },
      [](int d) { g_ItemsCollected[4] += d; },
      [](int d) { g_ContinueCursor += d; },
      [](int d) { g_RoundResultGiven += d; },
      [](int d) { g_Items[ITEM_CAPACITY - 1].targetSlot += d; },
      [](int d) { g_ItemState[ITEM_CAPACITY - 1] += d; },
      [](int d) { g_Effects[EFFECT_CAPACITY - 1].foreground += d; },
      [](int d) { g_EffectInUse[EFFECT_CAPACITY - 1] += d; },
      [](int d) { g_MapCells[MAP_GRID_ROWS * MAP_COLUMNS - 1] += d; },
      [](int d) { g_BlockDamage[MAP_BLOCK_ENTRIES - 1] += d; },
      [](int d) { g_BlockBreakTimer[MAP_BLOCK_ENTRIES - 1] += d; },
      [](int d) { g_StoryStage += d; },
      [](int d) { g_AttractTimer += d; },
  };
  const uint64_t before = HashGameState();
  int index = 0;
  for (const auto& change : changes) {
    change(1);
    EXPECT_NE(HashGameState(), before) << "change " << index;
    change(-1);
    EXPECT_EQ(HashGameState(), before) << "change " << index;
    ++index;
  }
}

// Every field to 0, leaving whatever bytes lie between the fields.
void ZeroFields(BattleObject& o) {
  o.characterId = o.hitCooldown = o.recovery = o.drawClass = o.slot = 0;
  o.x = o.y = o.z = o.vx = o.vy = o.vz = o.speed = o.gauge = o.knockdownMeter = 0.0f;
  for (int i = 0; i < TRAIL_LENGTH; ++i) o.trailX[i] = o.trailY[i] = o.trailZ[i] = 0.0f;
  o.holdFlag = o.noMoveFlag = 0;
  o.timer = o.timer2 = o.hp = o.state = o.heading = o.knockAngle = o.attackNumber = 0;
}

TEST(StateHashTest, PaddingBytesNeverEnter) {
  BattleObject a;
  BattleObject b;
  std::memset(static_cast<void*>(&a), 0x00, sizeof a);
  std::memset(static_cast<void*>(&b), 0xA5, sizeof b);
  ZeroFields(b);
  ASSERT_NE(std::memcmp(&a, &b, sizeof a), 0) << "the record has no padding to test";
  StateHasher ha;
  StateHasher hb;
  ha.Add(a);
  hb.Add(b);
  EXPECT_EQ(ha.Value(), hb.Value());
}

TEST(StateHashTest, EveryGlobalOfTheGameStateIsHashed) {
  const std::string hasher = ReadSource("src/shell/state_hash.cpp");
  const char* headers[] = {
      "src/shell/main_loop.h",
      "src/shell/input.h",
      "src/shell/settings.h",
      "src/shell/digits.h",
      "src/frontend/selection_state.h",
      "src/battle/battle_objects.h",
      "src/story/story_state.h",
      "src/frontend/attract_demo.h",
      "src/battle/items.h",
      "src/battle/effects.h",
      "src/battle/arena_map.h",
      "src/battle/attack_spawner.h",
      "src/frontend/menu_cursor.h",
      "src/frontend/arena_select.h",
      "src/frontend/options.h",
      "src/frontend/button_config.h",
      "src/frontend/versus_result.h",
  };
  int globals = 0;
  for (const char* header : headers) {
    std::istringstream text(ReadSource(header));
    for (std::string line; std::getline(text, line);) {
      const size_t at = line.find(" g_");
      if (line.rfind("extern ", 0) != 0 || at == std::string::npos) continue;
      const size_t end = line.find_first_of("[;", at);
      const std::string name = line.substr(at + 1, end - at - 1);
      EXPECT_NE(hasher.find("h.Add(" + name + ");"), std::string::npos)
          << name << " of " << header << " is not in HashGameState";
      ++globals;
    }
  }
  EXPECT_GT(globals, 90);
}

}  // namespace
