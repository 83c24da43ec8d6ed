// What all the characters' attacks share: the turn of the base point and the
// push with the heading, the packed steering points, and the sound each
// attack plays.
#include "battle/attack_init_common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "battle/attack_release.h"
#include "core/angles.h"
#include "core/resources.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"

namespace {

using SharedAttackSteps = AttackInitTest;

// Character 0's attack 2 starts its shot 16 px along the heading from a point 12 px below the
// source, and pushes the source 3 along the same heading. Headings run 0 to 255 per turn and 64
// points toward smaller y, so heading 32 gives dx = 16 × 0.7071 ≈ 11.31 and dy = 12 − 11.31 ≈
// 0.69.
TEST_F(SharedAttackSteps, TheBasePointAndThePushTurnWithTheHeading) {
  struct Case {
    int32_t heading;
    float dx, dy;  // of the base point, 12 below for character 0
    float vx, vy;  // of the push of 3
  };
  const Case cases[] = {
      {0, 16, 12, 3, 0},
      {64, 0, -4, 0, -3},
      {128, -16, 12, -3, 0},
      {192, 0, 28, 0, 3},
      {32, 16 * std::sqrt(0.5f), 12 - 16 * std::sqrt(0.5f), 3 * std::sqrt(0.5f),
       -3 * std::sqrt(0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // Fresh puts the pool back to stale records, so each heading's shot comes from the same state
    // rather than after the earlier case's shot.
    Fresh();
    BattleObject& p = Shooter(0, c.heading);
    const BattleObject& shot = g_Shots[Release(p, 2).at(0)];
    EXPECT_NEAR(shot.x - SOURCE_X, c.dx, 1e-3f);
    EXPECT_NEAR(shot.y - SOURCE_Y, c.dy, 1e-3f);
    // The push lands on the source's own velocity, not on the shot's.
    EXPECT_NEAR(p.vx, c.vx, 1e-4f);
    EXPECT_NEAR(p.vy, c.vy, 1e-4f);
  }
}

// PackTargetPoint gives x × 1000 + y, so y owns the low three decimal digits and x may pass 999,
// as (1023, 999) → 1023999 shows.
TEST(PackedPoints, StayReadable) {
  // The threadsafe style runs the test binary again for each death statement instead of forking
  // the process as it stands.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(PackTargetPoint(620, 480), 620480);
  EXPECT_EQ(PackTargetPoint(0, 0), 0);
  EXPECT_EQ(PackTargetPoint(1023, 999), 1023999);
  // No attack packs a point this far out; a debug build stops there, a
  // release build keeps the row within its three digits.
  int32_t packed = 0;
  EXPECT_DEBUG_DEATH(packed = PackTargetPoint(400, 1000), "");
  EXPECT_DEBUG_DEATH(packed = PackTargetPoint(-3, -5), "");
#ifdef NDEBUG
  // Past the debug check, a y of 1000 is held at 999 and the negative pair packs to 0.
  EXPECT_EQ(PackTargetPoint(400, 1000), 400999);
  EXPECT_EQ(PackTargetPoint(-3, -5), 0);
#endif
  (void)packed;
}

// The attacks' sounds, each loaded as a steady level of its own power of
// two, so that the level mixed after a release names the sounds it played.
class AttackSounds : public AttackInitTest {
 protected:
  // One WAV is written per listed sound before any release, and LoadSounds reads them back under
  // the same se<k>.wav names.
  void SetUp() override {
    AttackInitTest::SetUp();
    for (size_t k = 0; k < std::size(kHeard); ++k) {
      WriteFile("se" + std::to_string(k) + ".wav", SteadyWav(Level(k)));
    }
  }

  static constexpr int32_t kHeard[] = {SE_SHOT,  SE_SHOT_B, SE_SHOT_C, SE_HIT_B, SE_NIDLE, SE_SYUN1,
                                       SE_SYUN3, SE_SYUN4,  SE_ZAN,    SE_DASH2, SE_SHOT_N};

  // Level k is 2^-(2 + k): 0.25 for k = 0 down to 1/4096 for k = 10. Times 4096, each level is a
  // single bit, 1024 down to 1, and all eleven together stay below 0.5.
  static float Level(size_t k) { return std::ldexp(1.0f, -2 - static_cast<int>(k)); }

  // Builds a PCM WAV of 4800 stereo 16-bit frames at the headless mix rate, with every sample the
  // same value; level 0.25 gives samples of 8192.
  static std::string SteadyWav(float level) {
    const int frames = 4800;
    const int16_t sample = static_cast<int16_t>(level * 32768.0f);
    std::string out = "RIFF";
    auto put = [&out](uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    };
    // The RIFF size counts everything after this field: the 36 bytes of header before the data,
    // plus the data itself.
    put(36 + frames * 4, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kit::headless::kMixRate, 4);
    put(kit::headless::kMixRate * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(frames * 4, 4);
    for (int i = 0; i < frames * 2; ++i) put(static_cast<uint16_t>(sample), 2);
    return out;
  }

  // Fresh sounds, so that nothing plays from an earlier release.
  void LoadSounds() {
    DeleteAllSounds(0);
    // Resetting every handle first means that no id outside kHeard keeps a handle from an earlier
    // load.
    for (int32_t& handle : g_SoundEffects) handle = -1;
    for (size_t k = 0; k < std::size(kHeard); ++k) {
      g_SoundEffects[kHeard[k]] = LoadSoundFile(("se" + std::to_string(k) + ".wav").c_str());
    }
    kit::headless::TakeMixedAudio();
  }

  // Reads the last mixed sample as a sum of levels and tests each sound's bit. SE_SHOT (1024)
  // together with SE_HIT_B (128) reads as 1152 and yields both; an empty mix reads as 0, which
  // means no sounds.
  std::set<int32_t> SoundsHeard() {
    WaitMilliseconds(20);
    const std::vector<float> mixed = kit::headless::TakeMixedAudio();
    const float last = mixed.empty() ? 0.0f : mixed.back();
    const int32_t bits = static_cast<int32_t>(std::lround(last * 4096.0f));
    std::set<int32_t> heard;
    for (size_t k = 0; k < std::size(kHeard); ++k) {
      if (bits & static_cast<int32_t>(std::lround(Level(k) * 4096.0f))) heard.insert(kHeard[k]);
    }
    return heard;
  }
};

TEST_F(AttackSounds, EachAttackPlaysItsOwnSounds) {
  struct Row {
    int16_t character;
    int32_t attack;
    std::set<int32_t> sounds;
  };
  const Row rows[] = {
      {0, 1, {SE_SHOT}},    {0, 2, {SE_SHOT}},   {0, 3, {SE_SHOT}},   {0, 4, {SE_SHOT}},
      {0, 5, {SE_SHOT_B}},  {0, 6, {SE_HIT_B}},  {0, 7, {SE_HIT_B}},  {0, 8, {SE_HIT_B}},
      {10, 1, {SE_SHOT_B}}, {10, 3, {}},         {10, 9, {SE_HIT_B}}, {1, 1, {SE_NIDLE}},
      {1, 2, {SE_SHOT}},    {1, 3, {SE_SHOT}},   {1, 4, {SE_SHOT}},   {1, 5, {SE_SHOT_B}},
      {1, 6, {SE_HIT_B}},   {1, 7, {}},          {1, 8, {SE_HIT_B}},  {2, 1, {SE_SHOT}},
      {2, 2, {SE_SHOT}},    {2, 3, {SE_SHOT}},   {2, 4, {SE_SHOT_B}}, {2, 5, {}},
      {2, 6, {SE_SHOT_B}},  {2, 7, {SE_SHOT}},   {2, 8, {SE_SHOT}},   {2, 9, {SE_HIT_B, SE_SHOT}},
      {3, 1, {SE_SHOT_C}},  {3, 2, {SE_SHOT_C}}, {3, 3, {SE_SHOT_C}}, {3, 4, {SE_SHOT_C}},
      {3, 5, {SE_SHOT_N}},  {3, 6, {}},          {4, 1, {SE_SHOT_C}}, {4, 2, {SE_SYUN4}},
      {4, 3, {SE_SHOT_C}},  {4, 4, {SE_SYUN3}},  {4, 5, {SE_ZAN}},    {4, 6, {SE_SYUN4}},
      {4, 7, {SE_SYUN4}},   {4, 8, {SE_SYUN4}},  {5, 1, {SE_SHOT_C}}, {5, 2, {SE_SYUN1}},
      {5, 3, {SE_SHOT_C}},  {5, 4, {SE_SYUN1}},  {5, 5, {}},          {5, 6, {SE_SYUN4}},
      {5, 7, {}},           {5, 8, {}},          {8, 1, {SE_SHOT_C}}, {8, 2, {SE_DASH2}},
      {8, 3, {SE_SHOT_C}},  {8, 4, {SE_DASH2}},  {8, 5, {SE_SHOT_C}}, {8, 6, {}},
      {8, 7, {SE_SHOT_C}},  {8, 8, {}},          {8, 9, {}},          {8, 10, {SE_SHOT}},
      {51, 1, {}},          {51, 2, {}},         {51, 3, {}},         {51, 4, {}},
      {51, 5, {}},          {51, 6, {SE_SYUN4}}, {51, 7, {}},         {51, 8, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "character " << row.character << " attack " << row.attack);
    Fresh();
    LoadSounds();
    BattleObject& source =
        row.character == OWNER_ID_ARENA_HAZARD ? Hazard() : Shooter(row.character);
    // This ASSERT ends the whole test, because a row whose release makes nothing would match an
    // empty sound set for the wrong reason.
    ASSERT_FALSE(Release(source, row.attack).empty());
    EXPECT_EQ(SoundsHeard(), row.sounds);
  }
}

}  // namespace
