// Releases through the attack spawner, so that each character's attacks are
// checked along the whole chain that makes them: records taken first-free
// with stale values left from an earlier use, the shared fields and hit data
// filled, the owner's initialiser called while it asks for more shots, and
// the velocity and trail set last.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "battle/battle_fixture.h"
#include "core/battle_objects.h"

constexpr float SOURCE_X = 300.0f;
constexpr float SOURCE_Y = 200.0f;
// What the source's release gap and x velocity hold before a release, so a
// table can tell an untouched gap or push from a written one.
constexpr int32_t UNTOUCHED_GAP = 777;
constexpr float UNTOUCHED_PUSH = 0.25f;
// What every free record held from its earlier use.
constexpr float STALE_SPEED = 99.0f;
constexpr int32_t STALE_HEADING = 77;

// One shot as a table expects it, after a release from a source at
// (SOURCE_X, SOURCE_Y) facing 0: its offset from the source, heading, speed.
struct ShotExpect {
  float dx, dy;
  int32_t heading;
  float speed;
};

struct AttackExpect {
  int32_t attack;
  std::vector<ShotExpect> shots;  // in the order made
  int32_t gap = UNTOUCHED_GAP;    // the source's timer2 after the release
  float push = UNTOUCHED_PUSH;    // the source's vx after the release
};

class AttackInitTest : public BattleTest {
 protected:
  void SetUp() override;

  // Every battle record back to the start, the pool stale.
  void Fresh();
  // A player of that character in slot 1 at (SOURCE_X, SOURCE_Y), its
  // character's attack table loaded, the gap and velocity at the untouched
  // marks.
  BattleObject& Shooter(int16_t character, int32_t heading = 0, int32_t slot = 1);
  // One release; the indices of the shots made, in order.
  std::vector<int32_t> Release(BattleObject& source, int32_t attack, int32_t slot);
  std::vector<int32_t> Release(BattleObject& source, int32_t attack) {
    return Release(source, attack, source.slot);
  }
  // An arena hazard at (SOURCE_X, SOURCE_Y) facing 0 firing as owner id 51
  // for slot 4, the hazards' attack table loaded.
  BattleObject& Hazard();
  // Each row from a fresh battle and a fresh source; the source's slot is
  // the release's owner slot.
  void CheckTable(const std::vector<AttackExpect>& rows,
                  const std::function<BattleObject&()>& makeSource);
  // The source's gap after each shot of a release of `count` shots: for
  // n = 1 to count, the gap after a release from a fresh source that finds
  // only n free records.
  std::vector<int32_t> GapsAfterEachShot(const std::function<BattleObject&()>& makeSource,
                                         int32_t attack, int32_t count);
};
