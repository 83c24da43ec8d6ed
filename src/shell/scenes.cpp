#include "shell/scenes.h"

#include "battle/battle_driver.h"

namespace {

// One entry per scene id. Scenes that take an argument go in as a lambda
// without captures, e.g. [] { RunCharacterSelectScene(1); }. An empty entry
// runs nothing, so the frame shows only the frames-per-second number.
constexpr SceneFunction kSceneFunctions[SCENE_ID_COUNT] = {
    nullptr,            // 0 SCENE_TITLE
    nullptr,            // 1 SCENE_MODE_SELECT
    nullptr,            // 2 SCENE_CHARACTER_SELECT
    nullptr,            // 3 SCENE_ARENA_SELECT
    UpdateBattleFrame,  // 4 SCENE_BATTLE
    nullptr,            // 5 no scene
    nullptr,            // 6 SCENE_EXIT
    nullptr,            // 7 SCENE_VERSUS_RESULT
    nullptr,            // 8 SCENE_PLAYER_COUNT
    nullptr,            // 9 SCENE_OPENING_LOGO
    nullptr,            // 10 SCENE_STORY_TALLY
    nullptr,            // 11 no scene
    nullptr,            // 12 SCENE_TEAM_CHARACTER_SELECT
    nullptr,            // 13 SCENE_TEAM_ASSIGN
    nullptr,            // 14 SCENE_STORY_CHARACTER_SELECT
    nullptr,            // 15 SCENE_OPTIONS
    nullptr,            // 16 SCENE_BUTTON_CONFIG
    nullptr,            // 17 no scene
    nullptr,            // 18 no scene
    nullptr,            // 19 no scene
    nullptr,            // 20 SCENE_STORY_GAME_OVER
    nullptr,            // 21 SCENE_STORY_ENDING
};

}  // namespace

SceneFunction SceneFunctionFor(int32_t sceneId) {
  // Compared unsigned, so negative ids fall outside the table too.
  const uint32_t id = static_cast<uint32_t>(sceneId);
  return id < SCENE_ID_COUNT ? kSceneFunctions[id] : nullptr;
}

void RunScene(int32_t sceneId) {
  if (const SceneFunction scene = SceneFunctionFor(sceneId)) scene();
}
