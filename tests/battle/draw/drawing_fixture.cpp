/*
 * Battle drawing tests use these helpers to load a line-up's battle resources from the data
 * directory and read back the headless back buffer. SetUp points the start directory at the test
 * data, and LoadBattle fills the player slots and loads the battle resource set. A test then draws
 * and compares pixels with colours predicted by CellColour, Faded and Expected. Comparisons pass
 * within one step per channel, and failures name both colours through a reverse lookup of the
 * catalogue.
 */
#include "battle/draw/drawing_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "battle/arena_map.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "catalogue.h"
#include "core/loop_state.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "standin_colors.h"
#include "support/standin_data.h"

namespace {

// Built once, on first call, from every picture entry of the catalogue, mapping each grid cell's
// colour to "path cell n". If two cells share a colour, the later one overwrites the earlier.
const std::map<uint32_t, std::string>& ColourNames() {
  static const std::map<uint32_t, std::string> names = [] {
    std::map<uint32_t, std::string> out;
    for (const standin::Entry& entry : standin::FullCatalogue().Entries()) {
      if (!entry.isPicture) continue;
      const int cells = entry.grid.columns * entry.grid.rows;
      for (int c = 0; c < cells; ++c) {
        out[standin::CellColorOf(entry.fileIndex, c)] =
            entry.gamePath + " cell " + std::to_string(c);
      }
    }
    return out;
  }();
  return names;
}

// Compares only the low three bytes, one channel at a time, with a tolerance of 1: 0x808080 is
// near 0x817F80 but not near 0x828080.
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF);
    const int y = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(x - y) > 1) return false;
  }
  return true;
}

}  // namespace

void DrawingTest::SetUp() {
  BattleTest::SetUp();
  // The resource loader then finds the test data files.
  kit::SetStartDirectory(testsupport::StandinDataDir());
}

void DrawingTest::LoadBattle(std::initializer_list<int16_t> characters, int32_t arena) {
  g_PlayerCount = static_cast<int32_t>(characters.size());
  g_ArenaId = arena;
  int32_t s = 0;
  for (int16_t character : characters) {
    g_Players[s].characterId = character;
    g_CostumeSlot[s] = 0;
    ++s;
  }
  LoadGameResources(RESOURCE_SET_BATTLE);
  // Every slot is reset, including slots beyond the line-up, so leftover records from an earlier
  // load don't show.
  for (int32_t i = 0; i < PLAYER_SLOTS; ++i) {
    BattleObject& p = g_Players[i];
    p.slot = static_cast<int16_t>(i);
    p.state = STATE_IDLE;
    p.hp = START_HP;
    p.x = -500.0f;  // off screen until a test places it
    p.y = 100.0f;
    g_SkipMapCollision[i] = 1;  // no slot rings unless a test asks
  }
  g_SceneClock = 0;
  g_RoundClock = 400;
  g_TimeLeft = 5000;
  ClearScreen();
}

void DrawingTest::BlackBackground() {
  DeleteImage(g_ArenaLayers[0], 0);
}

void DrawingTest::ClearScreen() {
  SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
  ClearDrawTarget();
}

uint32_t DrawingTest::PixelAt(int x, int y) {
  // Probes off the screen read as black. The mask drops the top byte so only RGB is compared.
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF;
}

int DrawingTest::LitPixels() {
  int lit = 0;
  for (uint32_t pixel : kit::headless::BackBufferPixels()) lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
  return lit;
}

uint32_t CellColour(const std::string& file, int cell) {
  return standin::CellColor("Resource\\" + file + ".dat", cell);
}

// Integer scaling per channel truncates: 0x80 at amount 96 gives 128 * 96 / 255 = 48, and 0xFF at
// 127 gives 127.
uint32_t Faded(uint32_t rgb, int amount) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= (((rgb >> shift) & 0xFF) * static_cast<uint32_t>(amount) / 255) << shift;
  }
  return out;
}

// Adds each draw's faded value per channel and clamps at 255. A channel of 192 drawn at {255, 96}
// gives 192 + 72 = 264, clamped to 255.
uint32_t Expected(const Look& look) {
  if (look.file == nullptr) return 0;
  const uint32_t colour = CellColour(look.file, look.cell);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int sum = 0;
    for (int amount : look.amounts) sum += Faded(colour, amount) >> shift & 0xFF;
    out |= static_cast<uint32_t>(std::min(sum, 255)) << shift;
  }
  return out;
}

std::string NameOfColour(uint32_t rgb) {
  const auto& names = ColourNames();
  const auto it = names.find(rgb);
  if (it != names.end()) return it->second;
  char hex[16];
  // Colours missing from the catalogue print as six hex digits.
  std::snprintf(hex, sizeof hex, "0x%06X", rgb);
  return hex;
}

::testing::AssertionResult ShowsColour(int x, int y, uint32_t rgb) {
  const uint32_t seen = DrawingTest::PixelAt(x, y);
  if (Near(seen, rgb)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") expected "
                                       << NameOfColour(rgb) << ", saw " << NameOfColour(seen);
}

::testing::AssertionResult ShowsCell(int x, int y, const std::string& file, int cell) {
  return ShowsColour(x, y, CellColour(file, cell));
}

// For each corner it tests a 6 x 6 square inset 2 px from the footprint's frame. A pixel counts as
// a mark when any channel differs from the centre pixel by more than 48. A second marked corner
// returns NO_CORNER at once.
Corner MarkedCorner(int cx, int cy, int halfWidth, int halfHeight) {
  const uint32_t plain = DrawingTest::PixelAt(cx, cy);
  // The number stands 2 px in from the cell's frame, 3 x 5 px per digit.
  constexpr int kFrom = 2;
  constexpr int kTo = 8;
  constexpr int kContrast = 48;
  const auto differs = [plain](uint32_t seen) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((seen >> shift) & 0xFF);
      const int b = static_cast<int>((plain >> shift) & 0xFF);
      if (std::abs(a - b) > kContrast) return true;
    }
    return false;
  };
  Corner found = NO_CORNER;
  for (int corner = TOP_LEFT; corner < NO_CORNER; ++corner) {
    const bool right = corner == TOP_RIGHT || corner == BOTTOM_RIGHT;
    const bool bottom = corner == BOTTOM_RIGHT || corner == BOTTOM_LEFT;
    bool marked = false;
    for (int i = kFrom; i < kTo && !marked; ++i) {
      for (int j = kFrom; j < kTo && !marked; ++j) {
        // With cx 100 and halfWidth 16, the probe at i = 2 lies at x 113 for a right corner (100 +
        // 16 - 1 - 2) and at x 86 for a left corner (100 - 16 + 2).
        const int x = right ? cx + halfWidth - 1 - i : cx - halfWidth + i;
        const int y = bottom ? cy + halfHeight - 1 - j : cy - halfHeight + j;
        marked = differs(DrawingTest::PixelAt(x, y));
      }
    }
    if (!marked) continue;
    if (found != NO_CORNER) return NO_CORNER;
    found = static_cast<Corner>(corner);
  }
  return found;
}
