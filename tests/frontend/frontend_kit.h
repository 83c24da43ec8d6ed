// The front-end scenes on the headless kit, one frame at a time as the main
// loop runs them: the listed inputs pressed, the scene of the current id,
// then the main loop's own end of the frame (EndFrame).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "support/headless_kit.h"
#include "support/held_inputs.h"

class FrontendKit : public testsupport::HeadlessKit {
 protected:
  void SetUp() override;

  // Starts a scene at a clock past the menus' input gate.
  void Enter(int32_t sceneId, int32_t clock = 31);
  // One frame with these inputs held and every other input up.
  void Frame(std::initializer_list<Held> held = {});
  // Frames with no input.
  void Idle(int32_t frames);

  // Small loading pictures Resource\NLG\00.nlg to 03.nlg.
  void WriteLoadingPictures();

  // Whether the last frame asked for a cross-fade capture.
  bool captured = false;
};

// Runs the scene function of a front-end scene id; other ids run nothing.
void RunFrontendScene(int32_t sceneId);
