// The one list of the game state. A module that adds state adds its globals
// here; a record that gains a field adds it to its field list.
#include "shell/state_fields.h"

#include <algorithm>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/draw/draw_list.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "core/angles.h"
#include "core/attack_tables.h"
#include "core/battle_objects.h"
#include "core/digits.h"
#include "core/glyph_text.h"
#include "core/input.h"
#include "core/music.h"
#include "core/resources.h"
#include "core/selection_state.h"
#include "core/settings.h"
#include "core/story_state.h"
#include "frontend/arena_select.h"
#include "frontend/attract_demo.h"
#include "frontend/button_config.h"
#include "frontend/menu_cursor.h"
#include "frontend/options.h"
#include "frontend/versus_result.h"
#include "shell/main_loop.h"
#include "shell/state_hash.h"
#include "shell/state_record.h"

namespace {

// Declared ahead of the VisitFields overloads, so that a field holding arrays or records can call
// back into Visit.
template <typename Sink, typename T>
void Visit(Sink& sink, const char* name, const T& value);

// One named global or field, whole.
#define GLOBAL(global) Visit(sink, #global, global)
// Expects the enclosing function to name its record r and its sink sink. The name passed on is the
// field's bare name, for example "damage".
#define FIELD(field) Visit(sink, #field, r.field)
// The filled entries of a list, after their count.
#define LIST(list, count) VisitFilled(sink, #count, count, #list, list)

// The order of the FIELD lines is the order the sink receives them in, so moving one shifts every
// hashed or recorded value after it.
template <typename Sink>
void VisitFields(Sink& sink, const AttackSpec& r) {
  FIELD(duration);
  FIELD(releaseFrame);
  FIELD(recovery);
  FIELD(moveLock);
  FIELD(hitType);
  FIELD(drawOnTop);
  FIELD(useLimit);
  FIELD(damage);
  FIELD(knockback);
  FIELD(gaugeCost);
  FIELD(hitRadius);
}

template <typename Sink>
void VisitFields(Sink& sink, const CharacterAttackTable& r) {
  // The whole attacks member goes through Visit, which expands it according to its own type.
  FIELD(attacks);
}

// A field left out here is invisible to every sink, so two states that differ only in that field
// hash alike.
template <typename Sink>
void VisitFields(Sink& sink, const BattleObject& r) {
  FIELD(characterId);
  FIELD(x);
  FIELD(y);
  FIELD(z);
  FIELD(vx);
  FIELD(vy);
  FIELD(vz);
  FIELD(trailX);
  FIELD(trailY);
  FIELD(trailZ);
  FIELD(speed);
  FIELD(hitCooldown);
  FIELD(holdFlag);
  FIELD(noMoveFlag);
  FIELD(timer);
  FIELD(timer2);
  FIELD(gauge);
  FIELD(hp);
  FIELD(knockdownMeter);
  FIELD(state);
  FIELD(heading);
  FIELD(knockAngle);
  FIELD(attackNumber);
  FIELD(recovery);
  FIELD(drawClass);
  FIELD(slot);
}

template <typename Sink>
void VisitFields(Sink& sink, const ShotHitInfo& r) {
  FIELD(damage);
  FIELD(knockback);
  FIELD(hitRadius);
  FIELD(hitType);
  FIELD(drawOnTop);
}

// Follows the member order of DisplayConfig in settings.h.
template <typename Sink>
void VisitFields(Sink& sink, const DisplayConfig& r) {
  FIELD(windowed);
  FIELD(use16BitColour);
  FIELD(noVsync);
  FIELD(halfRatePresent);
}

template <typename Sink>
void VisitFields(Sink& sink, const GameConfig& r) {
  FIELD(difficulty);
  FIELD(winsOption);
  FIELD(timeOption);
  FIELD(effectsLevel);
  FIELD(brawlLevel);
  FIELD(ringHidden);
  FIELD(obstacleStrength);
  FIELD(bgmVolume);
  FIELD(seVolume);
  FIELD(spare0);
  FIELD(spare1);
}

template <typename Sink>
void VisitFields(Sink& sink, const ItemRecord& r) {
  FIELD(x);
  FIELD(y);
  FIELD(z);
  FIELD(vx);
  FIELD(vy);
  FIELD(vz);
  FIELD(prevX);
  FIELD(prevY);
  FIELD(age);
  FIELD(kind);
  FIELD(angle);
  FIELD(targetSlot);
}

template <typename Sink>
void VisitFields(Sink& sink, const EffectRecord& r) {
  FIELD(x);
  FIELD(y);
  FIELD(z);
  FIELD(vx);
  FIELD(vy);
  FIELD(value);
  FIELD(life);
  FIELD(kind);
  FIELD(angle);
  FIELD(slot);
  FIELD(foreground);
}

// Integers and floats are leaves; enumerations go as their integers;
// arrays element by element; records field by field.
template <typename Sink, typename T>
void Visit(Sink& sink, const char* name, const T& value) {
  // Enumerations are tested first: std::is_arithmetic_v is false for them, so they would otherwise
  // fall into the record branch.
  if constexpr (std::is_enum_v<T>) {
    sink.Leaf(name, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    // Leaf is called with the value's own type, so the sink tells int32_t, float and int64_t
    // apart.
    sink.Leaf(name, value);
  } else if constexpr (std::is_array_v<T>) {
    constexpr size_t length = std::extent_v<T>;
    // The sink gets the declared length even when it is shown only one element.
    sink.BeginArray(name, length);
    // A sink whose kEveryElement is false sees element 0 only. For example, a float[256] table
    // gives BeginArray(name, 256) followed by one leaf.
    for (size_t i = 0; i < (Sink::kEveryElement ? length : 1); ++i) Visit(sink, nullptr, value[i]);
    sink.EndArray();
  } else {
    // Any other type needs a VisitFields overload above, or this branch does not compile.
    sink.BeginRecord(name);
    VisitFields(sink, value);
    sink.EndRecord();
  }
}

template <typename Sink, typename Count, typename T, size_t N>
void VisitFilled(Sink& sink, const char* countName, Count count, const char* name,
                 const T (&values)[N]) {
  // The count goes out first and unchanged, so an out-of-range count still appears in the output
  // even though the walk below clamps it.
  Visit(sink, countName, count);
  // BeginList gets the capacity N, not the count.
  sink.BeginList(name, N);
  // Clamping keeps any count inside the array. With N = 64, a count of -3 walks no entries and a
  // count of 90 walks all 64.
  const Count filled = std::clamp(count, Count{0}, static_cast<Count>(N));
  // A sink without kEveryElement sees exactly one entry, entry 0, even when the filled count is 0.
  for (Count i = 0; i < (Sink::kEveryElement ? filled : Count{1}); ++i)
    Visit(sink, nullptr, values[i]);
  sink.EndList();
}

}  // namespace

// Walks every listed global in a fixed order and hands each one to the sink by name. The hasher,
// the recorder and the schema writer compiled below all see the same sequence.
template <typename Sink>
void VisitGameState(Sink& sink) {
  // Main loop.
  GLOBAL(g_SceneId);
  GLOBAL(g_SceneClock);
  GLOBAL(g_FrameCounter);
  GLOBAL(g_CaptureRequest);
  GLOBAL(g_ScreenCapture);
  GLOBAL(g_TransitionFade);
  GLOBAL(g_QuitRequested);
  GLOBAL(g_SlowMotionFrames);
  GLOBAL(g_FreezeTimer);
  GLOBAL(g_FramesPerSecond);
  GLOBAL(g_FpsFrameCount);
  GLOBAL(g_FpsLastPublishMs);
  GLOBAL(g_PauseCount);
  GLOBAL(g_PauseKeyHeld);
  GLOBAL(g_FrameStartUs);
  // Input.
  GLOBAL(g_HeldDown);
  GLOBAL(g_HeldLeft);
  GLOBAL(g_HeldRight);
  GLOBAL(g_HeldUp);
  GLOBAL(g_HeldButton);
  GLOBAL(g_CpuPressDown);
  GLOBAL(g_CpuPressLeft);
  GLOBAL(g_CpuPressRight);
  GLOBAL(g_CpuPressUp);
  GLOBAL(g_CpuPressButton);
  GLOBAL(g_KeyConfig);
  // Settings.
  GLOBAL(g_GameConfig);
  GLOBAL(g_DisplayConfig);
  // Loaded pictures and sounds, by handle.
  GLOBAL(g_DigitImages);
  GLOBAL(g_SmallDigitImages);
  GLOBAL(g_GraphicSlots);
  GLOBAL(g_ArenaLayers);
  GLOBAL(g_ArenaSprites);
  GLOBAL(g_SpriteCells);
  GLOBAL(g_SpriteCellsB);
  GLOBAL(g_PlayerArt);
  GLOBAL(g_SoundEffects);
  GLOBAL(g_LoadingPicture);
  GLOBAL(g_GlyphSheetsA);
  GLOBAL(g_GlyphSheetsB);
  // Tables built at load time.
  GLOBAL(g_AttackTables);
  // The trig tables go in as arrays, element by element for sinks that visit every element, so a
  // change in how they are built shows up in the state.
  GLOBAL(g_CosTable);
  GLOBAL(g_SinTable);
  GLOBAL(g_AtanTable);
  // Selection state.
  GLOBAL(g_PlayerCount);
  GLOBAL(g_TeamMode);
  GLOBAL(g_Team);
  GLOBAL(g_CpuControlled);
  GLOBAL(g_CharacterCursor);
  GLOBAL(g_CostumeSlot);
  GLOBAL(g_CostumeTaken);
  GLOBAL(g_HandicapSpellStock);
  GLOBAL(g_HandicapPower);
  GLOBAL(g_HandicapPanelOpen);
  GLOBAL(g_HandicapPanelRow);
  GLOBAL(g_SelectState);
  GLOBAL(g_ArenaId);
  // Battle objects and pools.
  GLOBAL(g_Players);
  GLOBAL(g_Familiars);
  GLOBAL(g_Shots);
  GLOBAL(g_ArenaHazards);
  GLOBAL(g_ShotHitInfo);
  GLOBAL(g_ShotHitFlags);
  // Per-slot battle state.
  GLOBAL(g_InvulnTimer);
  GLOBAL(g_HitStun);
  GLOBAL(g_RegenBlock);
  GLOBAL(g_SpellStock);
  GLOBAL(g_PrevSpellStock);
  GLOBAL(g_PowerUpFrames);
  GLOBAL(g_SpellVariant);
  GLOBAL(g_SpellBar);
  GLOBAL(g_SpellBarMax);
  GLOBAL(g_ChargeFrames);
  GLOBAL(g_CurrentAttack);
  GLOBAL(g_AttackReleaseCount);
  GLOBAL(g_LowLifeLatch);
  GLOBAL(g_SkipMapCollision);
  GLOBAL(g_AttachedShotFlag);
  GLOBAL(g_AttachedShotIndex);
  GLOBAL(g_WallHitDone);
  GLOBAL(g_RoundWins);
  GLOBAL(g_RoundStartWins);
  GLOBAL(g_SpecialItemLevel);
  GLOBAL(g_AttackAnimVariant);
  GLOBAL(g_KoParticleX);
  GLOBAL(g_KoParticleY);
  GLOBAL(g_KoParticleVx);
  GLOBAL(g_KoParticleVy);
  GLOBAL(g_AppearCounter);
  GLOBAL(g_CpuTarget);
  GLOBAL(g_CpuMode);
  GLOBAL(g_CpuModeTimer);
  // Round and match state.
  GLOBAL(g_RoundClock);
  GLOBAL(g_RoundEndTimer);
  GLOBAL(g_CutInTimer);
  GLOBAL(g_CutInAttacker);
  GLOBAL(g_CutInVictim);
  GLOBAL(g_TimeLeft);
  GLOBAL(g_MatchWinner);
  GLOBAL(g_RoundNumber);
  GLOBAL(g_ScreenShake);
  GLOBAL(g_FlashTimer);
  GLOBAL(g_FlashLength);
  GLOBAL(g_SpellDarkening);
  GLOBAL(g_StoryPhase);
  GLOBAL(g_StoryFade);
  GLOBAL(g_ContinueScreen);
  GLOBAL(g_ContinueCursor);
  GLOBAL(g_RoundResultGiven);
  // Items, effects and the arena map.
  GLOBAL(g_Items);
  GLOBAL(g_ItemState);
  GLOBAL(g_Effects);
  GLOBAL(g_EffectInUse);
  GLOBAL(g_MapCells);
  GLOBAL(g_MapCols);
  GLOBAL(g_MapRows);
  GLOBAL(g_BreakableBlockCount);
  GLOBAL(g_BlockDamage);
  GLOBAL(g_BlockBreakTimer);
  // Statistics.
  GLOBAL(g_Score);
  GLOBAL(g_DamageDealt);
  GLOBAL(g_ShotsFired);
  GLOBAL(g_ShotsHit);
  GLOBAL(g_KnockOuts);
  GLOBAL(g_BlocksBroken);
  GLOBAL(g_MatchesWon);
  GLOBAL(g_ItemsCollected);
  // Story and attract demo.
  GLOBAL(g_StoryMode);
  GLOBAL(g_StoryStage);
  GLOBAL(g_StoryPortraits);
  GLOBAL(g_ScriptText);
  GLOBAL(g_ScriptCursor);
  GLOBAL(g_DialoguePage);
  GLOBAL(g_SpeakerSide);
  GLOBAL(g_PortraitType);
  GLOBAL(g_PortraitExpression);
  GLOBAL(g_SpeakerChanged);
  GLOBAL(g_TallyTarget);
  GLOBAL(g_TallyMusicFade);
  GLOBAL(g_EndMusicFade);
  GLOBAL(g_AttractTimer);
  // Menus.
  GLOBAL(g_MenuCursor);
  GLOBAL(g_MenuCursorMemory);
  GLOBAL(g_HighlightTimer);
  GLOBAL(g_StartCountdown);
  // Options, button settings and the result screen.
  GLOBAL(g_OptionsCursor);
  GLOBAL(g_ButtonConfigCursor);
  GLOBAL(g_QuoteIndex);
  GLOBAL(g_ResultStatsPage);
  GLOBAL(g_SceneExitTimer);
  // Last, as the one part whose length changes, so that everything else
  // keeps its place in the state dump from frame to frame: the draw list of
  // the last drawn frame and its foreground effects, only their filled
  // entries, which are all they hold of this frame.
  LIST(g_DrawList, g_DrawListCount);
  // The foreground effects follow the draw list, each list as its own count and then its entries.
  LIST(g_ForegroundEffects, g_ForegroundEffectCount);
}

#undef GLOBAL
#undef FIELD
#undef LIST

// These are the sink types VisitGameState is compiled for here. Each one must provide Leaf,
// BeginArray, EndArray, BeginRecord, EndRecord, BeginList, EndList and kEveryElement.
template void VisitGameState(StateHasher&);
template void VisitGameState(StateRecorder&);
template void VisitGameState(StateSchemaWriter&);
