// The settings and result screens on the stand-in data: the Resource folder
// of the stand-in tree linked into the test's start directory, so the
// screens load and draw real pictures, glyphs and sounds.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend_kit.h"

class ScreensKit : public FrontendKit {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The menu set and its sound effects, as the resource loader leaves them
  // for the front end.
  void LoadMenuSet();
  // A frame as the main loop runs it for human slots: the pads and the
  // keyboard read through the key configuration into the input counters,
  // then the scene, then the main loop's own end of the frame.
  void PadFrame();
};

// The peak of the sound mixed over the next tenth of a second.
float MixedPeak();
// The peak that one sound effect mixes in its first tenth of a second.
float SoundEffectPeak(int32_t id);

// 0xRRGGBB of the back buffer.
uint32_t ScreenAt(int x, int y);
// Whether any pixel of the box x0 <= x < x1, y0 <= y < y1 is not black.
bool AnyLit(int x0, int y0, int x1, int y1);
