#include "shell/scenes.h"

#include "battle_scene/battle_scene.h"
#include "frontend/arena_select.h"
#include "frontend/button_config.h"
#include "frontend/character_select.h"
#include "frontend/exit_sequence.h"
#include "frontend/mode_select.h"
#include "frontend/opening_logo.h"
#include "frontend/options.h"
#include "frontend/player_count.h"
#include "frontend/team_assign.h"
#include "frontend/title.h"
#include "frontend/versus_result.h"
#include "story/story_end.h"
#include "story/story_tally.h"

namespace {

// One entry per scene id. Scenes that take an argument go in as a lambda
// without captures, e.g. [] { RunCharacterSelectScene(1); }. An empty entry
// runs nothing, so the frame shows only the frames-per-second number.
constexpr SceneFunction kSceneFunctions[SCENE_ID_COUNT] = {
    RunTitleScene,                                              // 0 SCENE_TITLE
    RunModeSelectScene,                                         // 1 SCENE_MODE_SELECT
    [] { RunCharacterSelectScene(SELECT_TYPE_FREE_FOR_ALL); },  // 2 SCENE_CHARACTER_SELECT
    RunArenaSelectScene,                                        // 3 SCENE_ARENA_SELECT
    UpdateBattleFrame,                                          // 4 SCENE_BATTLE
    nullptr,                                                    // 5 no scene
    RunExitScene,                                               // 6 SCENE_EXIT
    RunVersusResultScene,                                       // 7 SCENE_VERSUS_RESULT
    RunPlayerCountScene,                                        // 8 SCENE_PLAYER_COUNT
    RunOpeningLogoScene,                                        // 9 SCENE_OPENING_LOGO
    RunStoryTallyScene,                                         // 10 SCENE_STORY_TALLY
    nullptr,                                                    // 11 no scene
    [] { RunCharacterSelectScene(SELECT_TYPE_TEAM); },          // 12 SCENE_TEAM_CHARACTER_SELECT
    RunTeamAssignScene,                                         // 13 SCENE_TEAM_ASSIGN
    [] { RunCharacterSelectScene(SELECT_TYPE_STORY); },         // 14 SCENE_STORY_CHARACTER_SELECT
    RunOptionsScene,                                            // 15 SCENE_OPTIONS
    RunButtonConfigScene,                                       // 16 SCENE_BUTTON_CONFIG
    nullptr,                                                    // 17 no scene
    nullptr,                                                    // 18 no scene
    nullptr,                                                    // 19 no scene
    [] { RunStoryEndScene(STORY_END_GAME_OVER); },              // 20 SCENE_STORY_GAME_OVER
    [] { RunStoryEndScene(STORY_END_ENDING); },                 // 21 SCENE_STORY_ENDING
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
