/*
 * Adds the menu resources, a fresh input and settings state and drained audio to the front-end
 * kit, along with readers for the back buffer and the mixed audio. PadFrame polls every input slot
 * from its pad source instead of holding listed inputs, then runs the scene, records the capture
 * and calls EndFrame, as Frame does.
 */
#include "screens_kit.h"

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/settings.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "support/standin_data.h"

void ScreensKit::SetUp() {
  FrontendKit::SetUp();
  testsupport::LinkStandinResource(Dir());
  ResetInputState();
  SetGameConfigDefaults();
  kit::headless::TakeMixedAudio();
}

void ScreensKit::TearDown() {
  // Releases keys and pad bits so that nothing held carries into the next test.
  kit::headless::ReleaseAllKeys();
  for (int pad = 0; pad < 4; ++pad) kit::headless::SetJoypadBits(pad, 0);
  FrontendKit::TearDown();
}

void ScreensKit::LoadMenuSet() {
  LoadGameResources(RESOURCE_SET_MENU);
}

void ScreensKit::PadFrame() {
  for (int32_t slot = 0; slot < INPUT_SLOTS; ++slot) PollPadInput(SLOT_PAD_SOURCES[slot], slot);
  RunFrontendScene(g_SceneId);
  captured = g_CaptureRequest == 1;
  EndFrame();
}

float MixedPeak() {
  // This first take discards audio mixed earlier, so the peak covers only the next 100 ms.
  kit::headless::TakeMixedAudio();
  WaitMilliseconds(100);
  float peak = 0;
  for (const float s : kit::headless::TakeMixedAudio()) peak = std::max(peak, std::abs(s));
  return peak;
}

float SoundEffectPeak(int32_t id) {
  kit::headless::TakeMixedAudio();
  PlaySoundEffect(id);
  WaitMilliseconds(100);
  float peak = 0;
  for (const float s : kit::headless::TakeMixedAudio()) peak = std::max(peak, std::abs(s));
  return peak;
}

uint32_t ScreenAt(int x, int y) {
  // The back buffer is read as 640 pixels per row, and the mask keeps only the low 24 bits. There
  // is no bounds check, so x must be below 640 and y inside the buffer.
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
}

// The box is half-open, covering x0..x1-1 by y0..y1-1. The function returns true at the first
// pixel that is not 0.
bool AnyLit(int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (ScreenAt(x, y) != 0) return true;
    }
  }
  return false;
}
