/*
 * Drives the front-end scenes one frame at a time for tests. SetUp returns the shared selection,
 * settings, input, menu-cursor, timer, story and loop state to a known start, with the random
 * generator seeded at 1. Enter sets the scene id and clock. Frame holds only the given inputs,
 * runs the scene function that matches g_SceneId through RunFrontendScene, notes whether that
 * scene asked for a capture, and finishes with EndFrame. Call Enter before Frame, since Frame runs
 * whatever scene g_SceneId names.
 */
#include "frontend_kit.h"

#include <string>

#include "core/angles.h"
#include "core/battle_objects.h"
#include "core/input.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/arena_select.h"
#include "frontend/attract_demo.h"
#include "frontend/button_config.h"
#include "frontend/character_select.h"
#include "frontend/exit_sequence.h"
#include "frontend/menu_cursor.h"
#include "frontend/mode_select.h"
#include "frontend/opening_logo.h"
#include "frontend/options.h"
#include "frontend/player_count.h"
#include "frontend/team_assign.h"
#include "frontend/title.h"
#include "frontend/versus_result.h"
#include "support/picture_files.h"

// Three ids share one character-select function and are told apart by the select type passed. Ids
// not listed fall out of the switch and run nothing, so such a frame does only EndFrame's work.
void RunFrontendScene(int32_t sceneId) {
  switch (sceneId) {
    case SCENE_TITLE:
      return RunTitleScene();
    case SCENE_MODE_SELECT:
      return RunModeSelectScene();
    case SCENE_CHARACTER_SELECT:
      return RunCharacterSelectScene(SELECT_TYPE_FREE_FOR_ALL);
    case SCENE_ARENA_SELECT:
      return RunArenaSelectScene();
    case SCENE_PLAYER_COUNT:
      return RunPlayerCountScene();
    case SCENE_OPENING_LOGO:
      return RunOpeningLogoScene();
    case SCENE_TEAM_CHARACTER_SELECT:
      return RunCharacterSelectScene(SELECT_TYPE_TEAM);
    case SCENE_TEAM_ASSIGN:
      return RunTeamAssignScene();
    case SCENE_STORY_CHARACTER_SELECT:
      return RunCharacterSelectScene(SELECT_TYPE_STORY);
    case SCENE_EXIT:
      return RunExitScene();
    case SCENE_VERSUS_RESULT:
      return RunVersusResultScene();
    case SCENE_OPTIONS:
      return RunOptionsScene();
    case SCENE_BUTTON_CONFIG:
      return RunButtonConfigScene();
  }
}

void FrontendKit::SetUp() {
  HeadlessKit::SetUp();
  BuildTrigTables();
  ResetSelectionState();
  ResetSettingsState();
  // An empty list releases every input before any test frame runs.
  HoldOnly({});
  g_MenuCursor = g_MenuCursorMemory = g_HighlightTimer = 0;
  g_AttractTimer = 0;
  g_StartCountdown = 0;
  g_StoryMode = 0;
  ResetLoopState();
  SeedRandom(1);
}

void FrontendKit::Enter(int32_t sceneId, int32_t clock) {
  g_SceneId = sceneId;
  g_SceneClock = clock;
}

void FrontendKit::Frame(std::initializer_list<Held> held) {
  HoldOnly(held);
  RunFrontendScene(g_SceneId);
  // This is read after the scene and before EndFrame, so captured reflects what this frame's scene
  // asked for. Any value other than 1 counts as no request.
  captured = g_CaptureRequest == 1;
  EndFrame();
}

void FrontendKit::Idle(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) Frame();
}

// Builds one small PNG whose pixel data is 12 bytes of 0x80 and writes it four times; n runs from
// 0 to 3, giving the names 00 to 03.
void FrontendKit::WriteLoadingPictures() {
  const testsupport::Bytes png =
      testsupport::WritePng(testsupport::Png(2, 2, 2, 8, testsupport::Bytes(12, 0x80)));
  for (int32_t n = 0; n < 4; ++n) {
    WriteFile("Resource/NLG/0" + std::to_string(n) + ".nlg", std::string(png.begin(), png.end()));
  }
}
