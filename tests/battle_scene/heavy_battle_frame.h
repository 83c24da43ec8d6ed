// One heavy four-player battle frame drawn from stand-in data: the arena-0
// background with its trunks and decorations in the lavish setting, blocks,
// items, every fighter on screen in power-up with its aura, afterimages and
// low-life pulse, and the full pool of 256 shots (each character's common
// attacks, old enough to draw their trails). Shared by the battle frame
// benchmark and the renderer's thread tests.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// What of the frame is there; the rest is left out.
enum HeavyFrameParts : int64_t {
  kFrameFighters = 1,
  kFrameShots = 2,
  kFrameArenaObjects = 4,
  kFrameAll = kFrameFighters | kFrameShots | kFrameArenaObjects,
};

// Starts the kit on the headless backend in the game directory (one with the
// stand-in Resource folder) and loads the battle set of the frame's line-up.
void StartHeavyFrameKit(const std::string& gameDir);

// Puts the battle's records as the frame with these parts shows them, from
// a state no earlier test leaves anything in: a flash or a cross-fade still
// running would draw over the first frames only.
void SetUpHeavyFrame(int64_t parts);

// Clears the screen, draws the battle frame and moves the scene clock on.
void DrawHeavyFrame();

}  // namespace testsupport
