#include "battle/story_fixture.h"

#include <cstdio>
#include <cstring>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/dialogue_script.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "platform/kit.h"
#include "standin_colors.h"
#include "support/standin_data.h"

namespace {

template <typename T>
void Zero(T& object) {
  std::memset(&object, 0, sizeof object);
}

}  // namespace

void StoryTest::SetUp() {
  HeadlessKit::SetUp();
  ResetLoopState();
  ResetInputState();
  ResetSettingsState();
  SetGameConfigDefaults();
  ResetSelectionState();
  ResetBattleObjects();
  ResetShotHitData();
  ResetStoryState();
  Zero(g_Items);
  Zero(g_ItemState);
  Zero(g_Effects);
  Zero(g_EffectInUse);
  Zero(g_MapCells);
  Zero(g_BlockDamage);
  Zero(g_BlockBreakTimer);
  g_AttractTimer = 0;
  BuildTrigTables();
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  g_ScreenCapture = CreateBlankImage(640, 480);
  SeedRandom(1);
}

void StoryTest::UseStandinData() {
  testsupport::LinkStandinResource(Dir());
}

void StoryTest::UseScript(const std::string& bytes, int32_t n) {
  std::string copy = bytes;
  // An empty string passes a null stream to the loader instead of an empty file. The copy keeps
  // the bytes alive until the stream is closed.
  std::FILE* file = copy.empty() ? nullptr : fmemopen(copy.data(), copy.size(), "rb");
  LoadDialogueScriptFromStream(file, n);
  if (file != nullptr) std::fclose(file);
}

void StoryTest::ForgetScripts() {
  Zero(g_ScriptText);
}

uint32_t CellColor(const std::string& gamePath, int cell) {
  return standin::CellColor(gamePath, cell);
}
