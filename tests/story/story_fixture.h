// The story pieces on the headless kit: the game's state as at program
// start, the stand-in data as the Resource folder (unless a test writes its
// own files), and frames run as the main loop runs them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/headless_kit.h"

enum StoryInput : int32_t {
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
  StoryInput input;
  int32_t count = 1;
};

class StoryTest : public testsupport::HeadlessKit {
 protected:
  void SetUp() override;

  // Links the stand-in Resource folder into the start directory.
  void UseStandinData();
  // A script from these bytes, as LoadDialogueScript(n) reads its file.
  static void UseScript(const std::string& bytes, int32_t n = 1);

  // One frame of the main loop around the current scene: these inputs held
  // and every other input up, the scene, the clock or the freeze, the
  // frame count, a capture request turned into the cross-fade.
  void Frame(std::initializer_list<Held> held = {});
  void Frames(int32_t n);
};

// The input counters: these inputs held, every other input up.
void HoldOnly(std::initializer_list<Held> held);

// A pixel of the back buffer as 0xRRGGBB.
uint32_t Pixel(int x, int y);
// The stand-in colour of a cell of a picture by its game path.
uint32_t CellColor(const std::string& gamePath, int cell);
// What the kit makes of src drawn over dest with a blend mode and amount.
uint32_t Blend(uint32_t dest, int mode, int amount, uint32_t src);
// A colour under a tint of (t, t, t).
uint32_t Tinted(uint32_t rgb, int t);
