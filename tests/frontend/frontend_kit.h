// The front-end scenes on the headless kit, one frame at a time as the main
// loop runs them: the listed inputs pressed, the scene of the current id,
// then the scene clock ticked and a capture request turned into a fade.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "support/headless_kit.h"

enum MenuInput : int32_t {
  IN_DOWN,
  IN_LEFT,
  IN_RIGHT,
  IN_UP,
  IN_B1,
  IN_B2,
  IN_B3,
  IN_B4,
  IN_B5,
};

// An input of a slot held for `count` frames (1: pressed in this frame).
struct Held {
  int32_t slot;
  MenuInput input;
  int32_t count = 1;
};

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

// Sets the input counters: these inputs held, every other input up.
void HoldOnly(std::initializer_list<Held> held);

// Runs the scene function of a front-end scene id; other ids run nothing.
void RunFrontendScene(int32_t sceneId);
