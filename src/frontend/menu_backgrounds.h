// What the menu screens share around their own content: the background of
// each menu scene, the sliding screen header, and the cross-fade from the
// previous scene's last picture.
#pragma once

#include <cstdint>

// A scene clock as the step of a repeating look-up of `period` entries (a
// power of two). The clock is negative on the frame that carries out a scene
// change, and a table look-up must still land inside the table then.
inline int32_t ClockPhase(int32_t clock, int32_t period) {
  return clock & (period - 1);
}

// The additive glow over a full-screen background: it brightens the picture
// by up to 16/255 of itself once every 256 frames.
void DrawBackgroundGlow(int32_t background);

// The background of the current menu scene, chosen by g_SceneId.
void DrawMenuBackground();

// The header sliding in from the left over the first 60 frames: font01
// `headerCell` and the rule line, then font04 `titleCell` as the screen's
// title at (titleX, 24). A translucent header (character select, button
// settings) never becomes opaque.
void DrawScreenHeader(int32_t headerCell, int32_t titleCell, bool translucent = false,
                      int32_t titleX = 240);

// The menu screens' cross-fade: the captured picture of the previous scene,
// opaque while ten or more frames of the fade are left, then fading out.
void DrawMenuCrossFade();
