// The blocks, arena decorations, items and arena hazards of the draw list.
#include <algorithm>

#include "battle/draw/battle_sheets.h"
#include "battle/draw/draw_helpers.h"
#include "battle/draw/draw_list.h"
#include "battle/draw/object_drawing.h"
#include "battle/items.h"
#include "core/loop_state.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "platform/kit.h"

namespace {

// Bounds the frame of a strip without a cap: its last frame is 640 / width - 1, so a 64-wide strip
// stops at frame 9 and a 32-wide one at frame 19.
constexpr int32_t LAYER_WIDTH = 640;
// Past this age an item is skipped on two frames of every four, so it blinks.
constexpr int32_t ITEM_BLINK_AGE = 420;

// How a block kind looks on an arena: one frame of a strip in an arena
// layer, rising above its cell. A strip without a cap shows damage frames
// only, also while the block breaks.
struct BlockStrip {
  int16_t kind;
  int32_t arenaA, arenaB;
  int32_t layer;
  int32_t sourceY;
  int32_t width, height;
  int32_t rise;
  int32_t cap;  // last break frame; 0: damage frames only
};

// Searched in order and the first match wins; an arena matches through either arenaA or arenaB.
// Kind 1 on arena 3 takes the second row: layer 1, row 0, 64 by 64, drawn 32 higher, break frames
// up to 5.
constexpr BlockStrip BLOCK_STRIPS[] = {
    {1, 0, 0, 1, 32, 32, 64, 32, 7}, {1, 2, 3, 1, 0, 64, 64, 32, 5},
    {1, 4, 4, 2, 64, 32, 80, 48, 7}, {2, 0, 0, 1, 0, 64, 32, 0, 0},
    {2, 2, 3, 2, 0, 112, 80, 32, 5}, {2, 4, 4, 2, 0, 64, 64, 32, 5},
};

// A kind and arena pair with no row gives null, and DrawBlock then draws nothing.
const BlockStrip* FindStrip(int16_t kind, int32_t arena) {
  for (const BlockStrip& strip : BLOCK_STRIPS) {
    if (strip.kind == kind && (strip.arenaA == arena || strip.arenaB == arena)) return &strip;
  }
  return nullptr;
}

// Truncates hp / gauge * 3. With hp 50 and gauge 100 that is 1.5, so frame 1; hp equal to gauge
// gives frame 3.
int32_t DamageFrame(const BattleObject& entry) {
  // Blocks of 0 hit points (arena 4 kind 3, arenas 5-7) have no damage
  // frames to divide into.
  if (entry.gauge <= 0.0f) return 0;
  return Trunc(static_cast<float>(entry.hp) / entry.gauge * 3.0f);
}

int32_t BlockFrame(const BattleObject& entry, const BlockStrip& strip) {
  const int32_t t = entry.timer2;
  int32_t frame = DamageFrame(entry);
  // Only strips with a cap show break frames; timer2 above 80 holds frame 3.
  if (strip.cap != 0 && t > 80) frame = 3;
  // Counts up from frame 3 as timer2 falls: t = 80 gives 3, t = 50 gives 5, t = 1 gives 16, which
  // the clamp below cuts to the cap.
  if (strip.cap != 0 && t >= 1 && t <= 80) frame = (80 - t) / 6 + 3;
  // A frame past the strip would show some other picture of the layer.
  const int32_t last = strip.cap != 0 ? strip.cap : LAYER_WIDTH / strip.width - 1;
  return std::clamp(frame, 0, last);
}

void DrawBlock(const BattleObject& entry, int32_t d) {
  const BlockStrip* strip = FindStrip(entry.characterId, g_ArenaId);
  if (strip == nullptr) return;
  const int32_t frame = BlockFrame(entry, *strip);
  // The source x steps by one strip width per frame; d is taken off every screen y, as in the
  // other draw functions here.
  DrawImagePart(Trunc(entry.x), Trunc(entry.y) - d - strip->rise, strip->width * frame,
                strip->sourceY, strip->width, strip->height, g_ArenaLayers[strip->layer], 1, 0);
}

void DrawLightShafts(int32_t d) {
  SetSmoothScaling(1);
  // The sine entry, scaled by 24 / 256, sways the additive alpha around 224 for the first shaft
  // and 231 for the others.
  const float wave = 24.0f * g_SinTable[ClockAngle(g_SceneClock, 2) % 128] / 256.0f;
  static constexpr int32_t CENTRES[6][2] = {{46, 240},   {366, 240}, {686, 240},
                                            {-166, 320}, {206, 320}, {526, 320}};
  for (int32_t i = 0; i < 6; ++i) {
    SetBlendMode(BLEND_ADD, Trunc((i == 0 ? 224.0f : 231.0f) + wave));
    // The second row of three shafts is drawn turned by about half a turn.
    const double angle = i < 3 ? 0.0 : 3.141592;
    DrawImageRotated(CENTRES[i][0], CENTRES[i][1] - d, 2.0, angle, g_ArenaLayers[1], 1, 0);
  }
  SetSmoothScaling(0);
}

void DrawDecoration(const BattleObject& entry, int32_t d) {
  switch (entry.characterId) {
    case DECORATION_TOP_WALL:
      DrawImagePart(160, -d, 0, 0, 320, 160, g_ArenaLayers[2], 1, 0);
      break;
    case DECORATION_BOTTOM_WALL:
      DrawImagePart(160, 384 - d, 320, 0, 320, 96, g_ArenaLayers[2], 1, 0);
      break;
    case DECORATION_TREE_CROWN:
      SetBlendMode(BLEND_NONE, 255);
      DrawImage(Trunc(entry.x), Trunc(entry.y) - d, SheetCell(SHEET_TREE, 0), 1);
      break;
    case DECORATION_LIGHT_SHAFTS:
      DrawLightShafts(d);
      break;
    case DECORATION_TOP_EDGE:
      SetBlendMode(BLEND_NONE, 255);
      DrawImagePart(0, -d, 0, 0, 640, 20, g_ArenaLayers[0], 1, 0);
      break;
    default:
      break;
  }
}

int32_t ItemCell(int32_t kind, int32_t age) {
  // Kinds 0 to 2 own six cells each, stepping every 2 frames. Kind 1 at age 7 gives 6 + 3 = cell
  // 9.
  if (kind >= 0 && kind <= 2) return 6 * kind + (age / 2) % 6;
  static constexpr int32_t PING_PONG[4] = {0, 1, 2, 1};
  // The other kinds swing 0, 1, 2, 1 over their three cells, one step per 6 frames. Age 20 gives
  // index 3, so step 1.
  const int32_t step = PING_PONG[(age / 6) & 3];
  switch (kind) {
    case 3:
      return 18 + step;
    case 4:
      return 21 + step;
    case 5:
      return 24 + step;
    case 10:
      return 27 + step;
    case 11:
      return 30 + step;
    default:
      // Unknown kinds give -1, which DrawItemEntry leaves undrawn.
      return -1;
  }
}

void DrawSpellItem(const BattleObject& entry, int32_t age, int32_t d) {
  const int32_t x = Trunc(entry.x);
  const int32_t y = Trunc(entry.y);
  const int32_t groundY = Trunc(static_cast<float>(y - d) - entry.z + 20.0f);
  SetBlendMode(BLEND_ADD, 96);
  DrawImageRotated(x, groundY, 1.0, Radians(ClockAngle(age, 4)), SheetCell(SHEET_SHADOW, 2), 1, 0);
  DrawImageRotated(x, groundY, 1.0, Radians(ClockAngle(age, 4)), SheetCell(SHEET_SHADOW, 1), 1, 0);
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(x - 16, y - d - 20, SheetCell(SHEET_CARD, (age / 2) % 14), 1);
}

int32_t FallingObjectCell(const BattleObject& entry) {
  static constexpr int32_t FALLING[4] = {0, 1, 2, 1};
  switch (entry.state) {
    case 1:
      return FALLING[(entry.timer / 8) & 3];
    case 2:
      return 8;
    case 3:
      return 7;
    default:
      return -1;
  }
}

int32_t WalkerCell(const BattleObject& entry) {
  static constexpr int32_t WALKING[4] = {0, 1, 0, 2};
  static constexpr int32_t STRUCK[4] = {6, 7, 6, 8};
  switch (entry.state) {
    case 1:
      return WALKING[(entry.timer / 8) & 3];
    case 2:
      // The cell climbs 3, 4, 5 every 6 frames and then stays on 5.
      return std::min(entry.timer / 6 + 3, 5);
    case 3:
      return STRUCK[(entry.timer / 4) & 3];
    default:
      return -1;
  }
}

void DrawFallingObject(const BattleObject& entry, int32_t d) {
  const int32_t x = Trunc(entry.x);
  const int32_t y = Trunc(entry.y);
  SetSmoothScaling(1);
  SetBlendMode(BLEND_SUBTRACT, 128);
  DrawImageRotated(x, y - d + 20, 1.0, Radians(g_SceneClock), SheetCell(SHEET_SHADOW, 0), 1, 0);
  const int32_t grey = Trunc(SinAt(ClockAngle(g_SceneClock, 2)) * 0.125f + 160.0f);
  SetDrawTint(grey, grey, grey);
  SetSmoothScaling(0);
  SetBlendMode(BLEND_NONE, 255);
  DrawImage(x - 32, y - d - 32, ArenaSprite(0, FallingObjectCell(entry)), 1);
  SetDrawTint(255, 255, 255);
}

void DrawWalker(const BattleObject& entry, int32_t d) {
  const int32_t x = Trunc(entry.x);
  const int32_t y = Trunc(entry.y);
  SetSmoothScaling(1);
  SetBlendMode(BLEND_SUBTRACT, 64);
  DrawImageRotated(x, y - d + 20, 1.5, 0.0, ArenaSprite(1, 0), 1, 0);
  SetSmoothScaling(0);
  SetBlendMode(BLEND_NONE, 255);
  const int32_t body = ArenaSprite(0, WalkerCell(entry));
  // Headings from 109 to 147 lie around 128, the leftward half turn, and draw the body mirrored.
  if (entry.heading >= 109 && entry.heading <= 147) {
    DrawImageMirrored(x - 32, y - d - 32, body, 1);
  } else {
    DrawImage(x - 32, y - d - 32, body, 1);
  }
}

}  // namespace

void DrawBlockEntry(BattleObject& entry, int32_t d) {
  const int32_t t = entry.timer2;
  // While timer2 runs from 1 to 39, the entry is skipped whenever t % 4 is 0 or 1, so it blinks at
  // half rate.
  if (t > 0 && t < 40 && (t % 4 == 0 || t % 4 == 1)) return;
  // Every path resets the tint to white at the end, so this darkening reaches only this entry.
  if (g_SpellDarkening == 1) SetDrawTint(128, 128, 128);
  // Entries with attackNumber 1 draw translucent unless effectsLevel is 1.
  if (entry.attackNumber == 1 && g_GameConfig.effectsLevel != 1) {
    SetBlendMode(BLEND_ALPHA, 192);
  } else {
    SetBlendMode(BLEND_NONE, 255);
  }
  // Character ids from DECORATION_TOP_WALL up are decorations; lower ids are block kinds looked up
  // in BLOCK_STRIPS.
  if (entry.characterId >= DECORATION_TOP_WALL) {
    DrawDecoration(entry, d);
  } else {
    DrawBlock(entry, d);
  }
  SetDrawTint(255, 255, 255);
}

void DrawItemEntry(BattleObject& entry, int32_t d) {
  entry.y += entry.z;
  SetBlendMode(BLEND_ALPHA, 192);
  const int32_t age = entry.timer;
  if (age > ITEM_BLINK_AGE && (age % 4 == 0 || age % 4 == 1)) return;
  if (entry.characterId == ITEM_KIND_SPELL) {
    DrawSpellItem(entry, age, d);
    return;
  }
  const int32_t cell = ItemCell(entry.characterId, age);
  // A kind with no cell draws nothing.
  if (cell < 0) return;
  DrawImage(Trunc(entry.x) - 8, Trunc(entry.y) - d - 8, SheetCell(SHEET_ITEM, cell), 1);
}

void DrawHazardEntry(BattleObject& entry, int32_t d) {
  // Only hazard ids 0 and 2 are drawn; any other id draws nothing.
  if (entry.characterId == 0) DrawFallingObject(entry, d);
  if (entry.characterId == 2) DrawWalker(entry, d);
}
