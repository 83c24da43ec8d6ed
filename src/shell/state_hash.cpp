#include "shell/state_hash.h"

#include <bit>

#include "battle/arena_map.h"
#include "battle/attack_spawner.h"
#include "battle/battle_objects.h"
#include "battle/draw/draw_list.h"
#include "battle/effects.h"
#include "battle/items.h"
#include "frontend/arena_select.h"
#include "frontend/attract_demo.h"
#include "frontend/button_config.h"
#include "frontend/menu_cursor.h"
#include "frontend/options.h"
#include "frontend/selection_state.h"
#include "frontend/versus_result.h"
#include "shell/angles.h"
#include "shell/attack_tables.h"
#include "shell/digits.h"
#include "shell/glyph_text.h"
#include "shell/input.h"
#include "shell/main_loop.h"
#include "shell/music.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "story/story_state.h"

namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

}  // namespace

void StateHasher::AddBits(uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash_ ^= (bits >> (8 * i)) & 0xFF;
    hash_ *= kFnvPrime;
  }
}

void StateHasher::Add(float value) {
  Add(std::bit_cast<uint32_t>(value));
}

void StateHasher::Add(const AttackSpec& a) {
  Add(a.duration);
  Add(a.releaseFrame);
  Add(a.recovery);
  Add(a.moveLock);
  Add(a.hitType);
  Add(a.drawOnTop);
  Add(a.useLimit);
  Add(a.damage);
  Add(a.knockback);
  Add(a.gaugeCost);
  Add(a.hitRadius);
}

void StateHasher::Add(const CharacterAttackTable& t) {
  Add(t.attacks);
}

void StateHasher::Add(const BattleObject& o) {
  Add(o.characterId);
  Add(o.x);
  Add(o.y);
  Add(o.z);
  Add(o.vx);
  Add(o.vy);
  Add(o.vz);
  Add(o.trailX);
  Add(o.trailY);
  Add(o.trailZ);
  Add(o.speed);
  Add(o.hitCooldown);
  Add(o.holdFlag);
  Add(o.noMoveFlag);
  Add(o.timer);
  Add(o.timer2);
  Add(o.gauge);
  Add(o.hp);
  Add(o.knockdownMeter);
  Add(o.state);
  Add(o.heading);
  Add(o.knockAngle);
  Add(o.attackNumber);
  Add(o.recovery);
  Add(o.drawClass);
  Add(o.slot);
}

void StateHasher::Add(const ShotHitInfo& i) {
  Add(i.damage);
  Add(i.knockback);
  Add(i.hitRadius);
  Add(i.hitType);
  Add(i.drawOnTop);
}

void StateHasher::Add(const DisplayConfig& c) {
  Add(c.windowed);
  Add(c.use16BitColour);
  Add(c.noVsync);
  Add(c.halfRatePresent);
}

void StateHasher::Add(const GameConfig& c) {
  Add(c.difficulty);
  Add(c.winsOption);
  Add(c.timeOption);
  Add(c.effectsLevel);
  Add(c.brawlLevel);
  Add(c.ringHidden);
  Add(c.obstacleStrength);
  Add(c.bgmVolume);
  Add(c.seVolume);
  Add(c.spare0);
  Add(c.spare1);
}

void StateHasher::Add(const ItemRecord& r) {
  Add(r.x);
  Add(r.y);
  Add(r.z);
  Add(r.vx);
  Add(r.vy);
  Add(r.vz);
  Add(r.prevX);
  Add(r.prevY);
  Add(r.age);
  Add(r.kind);
  Add(r.angle);
  Add(r.targetSlot);
}

void StateHasher::Add(const EffectRecord& r) {
  Add(r.x);
  Add(r.y);
  Add(r.z);
  Add(r.vx);
  Add(r.vy);
  Add(r.value);
  Add(r.life);
  Add(r.kind);
  Add(r.angle);
  Add(r.slot);
  Add(r.foreground);
}

// One line per global; a module that adds state adds its globals here.
uint64_t HashGameState() {
  StateHasher h;
  // Main loop.
  h.Add(g_SceneId);
  h.Add(g_SceneClock);
  h.Add(g_FrameCounter);
  h.Add(g_CaptureRequest);
  h.Add(g_ScreenCapture);
  h.Add(g_TransitionFade);
  h.Add(g_QuitRequested);
  h.Add(g_SlowMotionFrames);
  h.Add(g_FreezeTimer);
  h.Add(g_FramesPerSecond);
  h.Add(g_FpsFrameCount);
  h.Add(g_FpsLastPublishMs);
  h.Add(g_PauseCount);
  h.Add(g_PauseKeyHeld);
  h.Add(g_FrameStartUs);
  // Input.
  h.Add(g_HeldDown);
  h.Add(g_HeldLeft);
  h.Add(g_HeldRight);
  h.Add(g_HeldUp);
  h.Add(g_HeldButton);
  h.Add(g_CpuPressDown);
  h.Add(g_CpuPressLeft);
  h.Add(g_CpuPressRight);
  h.Add(g_CpuPressUp);
  h.Add(g_CpuPressButton);
  h.Add(g_KeyConfig);
  // Settings.
  h.Add(g_GameConfig);
  h.Add(g_DisplayConfig);
  // Loaded pictures and sounds, by handle.
  h.Add(g_DigitImages);
  h.Add(g_SmallDigitImages);
  h.Add(g_GraphicSlots);
  h.Add(g_ArenaLayers);
  h.Add(g_ArenaSprites);
  h.Add(g_SpriteCells);
  h.Add(g_SpriteCellsB);
  h.Add(g_PlayerArt);
  h.Add(g_SoundEffects);
  h.Add(g_LoadingPicture);
  h.Add(g_GlyphSheetsA);
  h.Add(g_GlyphSheetsB);
  // Tables built at load time.
  h.Add(g_AttackTables);
  h.Add(g_CosTable);
  h.Add(g_SinTable);
  h.Add(g_AtanTable);
  // Selection state.
  h.Add(g_PlayerCount);
  h.Add(g_TeamMode);
  h.Add(g_Team);
  h.Add(g_CpuControlled);
  h.Add(g_CharacterCursor);
  h.Add(g_CostumeSlot);
  h.Add(g_CostumeTaken);
  h.Add(g_HandicapSpellStock);
  h.Add(g_HandicapPower);
  h.Add(g_HandicapPanelOpen);
  h.Add(g_HandicapPanelRow);
  h.Add(g_SelectState);
  h.Add(g_ArenaId);
  // Battle objects and pools.
  h.Add(g_Players);
  h.Add(g_Familiars);
  h.Add(g_Shots);
  h.Add(g_ArenaHazards);
  h.Add(g_ShotHitInfo);
  h.Add(g_ShotHitFlags);
  // Per-slot battle state.
  h.Add(g_InvulnTimer);
  h.Add(g_HitStun);
  h.Add(g_RegenBlock);
  h.Add(g_SpellStock);
  h.Add(g_PrevSpellStock);
  h.Add(g_PowerUpFrames);
  h.Add(g_SpellVariant);
  h.Add(g_SpellBar);
  h.Add(g_SpellBarMax);
  h.Add(g_ChargeFrames);
  h.Add(g_CurrentAttack);
  h.Add(g_AttackReleaseCount);
  h.Add(g_LowLifeLatch);
  h.Add(g_SkipMapCollision);
  h.Add(g_AttachedShotFlag);
  h.Add(g_AttachedShotIndex);
  h.Add(g_WallHitDone);
  h.Add(g_RoundWins);
  h.Add(g_RoundStartWins);
  h.Add(g_SpecialItemLevel);
  h.Add(g_AttackAnimVariant);
  h.Add(g_KoParticleX);
  h.Add(g_KoParticleY);
  h.Add(g_KoParticleVx);
  h.Add(g_KoParticleVy);
  h.Add(g_AppearCounter);
  h.Add(g_CpuTarget);
  h.Add(g_CpuMode);
  h.Add(g_CpuModeTimer);
  // Round and match state.
  h.Add(g_RoundClock);
  h.Add(g_RoundEndTimer);
  h.Add(g_CutInTimer);
  h.Add(g_CutInAttacker);
  h.Add(g_CutInVictim);
  h.Add(g_TimeLeft);
  h.Add(g_MatchWinner);
  h.Add(g_RoundNumber);
  h.Add(g_ScreenShake);
  h.Add(g_FlashTimer);
  h.Add(g_FlashLength);
  h.Add(g_SpellDarkening);
  h.Add(g_StoryPhase);
  h.Add(g_StoryFade);
  h.Add(g_ContinueScreen);
  h.Add(g_ContinueCursor);
  h.Add(g_RoundResultGiven);
  // Items, effects and the arena map.
  h.Add(g_Items);
  h.Add(g_ItemState);
  h.Add(g_Effects);
  h.Add(g_EffectInUse);
  h.Add(g_MapCells);
  h.Add(g_MapCols);
  h.Add(g_MapRows);
  h.Add(g_BreakableBlockCount);
  h.Add(g_BlockDamage);
  h.Add(g_BlockBreakTimer);
  // The draw list of the last drawn frame; only its filled entries, which
  // are all it holds of this frame.
  h.Add(g_DrawListCount);
  for (int32_t i = 0; i < g_DrawListCount && i < DRAW_LIST_CAPACITY; ++i) h.Add(g_DrawList[i]);
  h.Add(g_ForegroundEffectCount);
  for (int32_t i = 0; i < g_ForegroundEffectCount && i < EFFECT_CAPACITY; ++i) {
    h.Add(g_ForegroundEffects[i]);
  }
  // Statistics.
  h.Add(g_Score);
  h.Add(g_DamageDealt);
  h.Add(g_ShotsFired);
  h.Add(g_ShotsHit);
  h.Add(g_KnockOuts);
  h.Add(g_BlocksBroken);
  h.Add(g_MatchesWon);
  h.Add(g_ItemsCollected);
  // Story and attract demo.
  h.Add(g_StoryMode);
  h.Add(g_StoryStage);
  h.Add(g_StoryPortraits);
  h.Add(g_ScriptText);
  h.Add(g_ScriptCursor);
  h.Add(g_DialoguePage);
  h.Add(g_SpeakerSide);
  h.Add(g_PortraitType);
  h.Add(g_PortraitExpression);
  h.Add(g_SpeakerChanged);
  h.Add(g_TallyTarget);
  h.Add(g_TallyMusicFade);
  h.Add(g_EndMusicFade);
  h.Add(g_AttractTimer);
  // Menus.
  h.Add(g_MenuCursor);
  h.Add(g_MenuCursorMemory);
  h.Add(g_HighlightTimer);
  h.Add(g_StartCountdown);
  // Options, button settings and the result screen.
  h.Add(g_OptionsCursor);
  h.Add(g_ButtonConfigCursor);
  h.Add(g_QuoteIndex);
  h.Add(g_ResultStatsPage);
  h.Add(g_SceneExitTimer);
  return h.Value();
}
