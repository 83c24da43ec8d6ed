// The story's pieces below its scenes on the headless kit: the game's state
// as at program start up to the battle, the stand-in data as the Resource
// folder (unless a test writes its own files), and dialogue scripts read from
// bytes. The scenes themselves run on StorySceneTest
// (tests/story/story_scene_fixture.h).
#pragma once

#include <cstdint>
#include <string>

#include "support/headless_kit.h"
#include "support/held_inputs.h"
#include "support/pixel_colors.h"

class StoryTest : public testsupport::HeadlessKit {
 protected:
  void SetUp() override;

  // Links the stand-in Resource folder into the start directory.
  void UseStandinData();
  // A script from these bytes, as LoadDialogueScript(n) reads its file.
  static void UseScript(const std::string& bytes, int32_t n = 1);
  // The script buffer as at program start: no earlier script's bytes follow
  // the next one read.
  static void ForgetScripts();
};

// The back buffer and the kit's blends, read as every drawing suite reads them.
using testsupport::Blend;
using testsupport::Pixel;
using testsupport::Tinted;

// The stand-in colour of a cell of a picture by its game path.
uint32_t CellColor(const std::string& gamePath, int cell);