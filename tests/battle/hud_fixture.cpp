/*
 * Supports HUD drawing tests on the headless back buffer. SetUp links the Resource folder of the
 * support data directory into the test's directory, and LoadBattleArt seats the given characters
 * and loads the battle resource set. The free functions paint and read the 640x480 screen, and
 * they compute each expected colour: a sheet or face cell's colour, a blend through the renderer's
 * own pixel math, or a per-channel tint.
 */
#include "battle/hud_fixture.h"

#include <filesystem>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/pixel_math.h"
#include "shell/resources.h"
#include "standin_colors.h"
#include "support/standin_data.h"

namespace fs = std::filesystem;

void HudTest::SetUp() {
  BattleTest::SetUp();
  const fs::path source = fs::path(testing_support::StandinDataDir()) / "Resource";
  fs::create_directory_symlink(source, fs::path(Dir()) / "Resource");
}

void HudTest::LoadBattleArt(std::initializer_list<int16_t> characters) {
  int32_t s = 0;
  // Slots fill in the order given, so s ends as the player count passed to StartFight.
  for (int16_t c : characters) g_Players[s++].characterId = c;
  StartFight(s);
  LoadGameResources(RESOURCE_SET_BATTLE);
}

void PaintScreen(uint32_t rgb) {
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, 0xFF000000u | rgb, 1);
}

uint32_t Pixel(int x, int y) {
  // The buffer is row-major and 640 wide; the mask drops the alpha byte, so comparisons see RGB
  // only.
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
}

uint32_t SheetColor(const std::string& sheet, int cell) {
  return standin::CellColor("Resource\\" + sheet + ".dat", cell);
}

uint32_t FaceColor(int32_t character, int cell) {
  return standin::CellColor("Resource\\face_0" + std::to_string(character) + ".dat", cell);
}

uint32_t Blend(uint32_t dest, int mode, int amount, uint32_t src) {
  kit::BlendParams params;
  params.mode = mode == BLEND_NONE ? BLEND_ALPHA : mode;
  params.amount = static_cast<uint32_t>(amount);
  return kit::pixel::BlendPixel(0xFF000000u | dest, 0xFF000000u | src, params) & 0xFFFFFF;
}

uint32_t Tinted(uint32_t rgb, int t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // Each of the three 8-bit channels is scaled by t out of 255 separately, so no channel carries
    // into the next.
    out |= kit::pixel::Div255(((rgb >> shift) & 0xFF) * static_cast<uint32_t>(t)) << shift;
  }
  return out;
}
