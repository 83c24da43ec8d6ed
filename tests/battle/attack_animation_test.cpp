// The attack-animation variant an attack start chooses, and the extra work
// that comes with some attacks.
#include "battle/attack_animation.h"

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

class AttackAnimationTest : public BattleTest {
 protected:
  // A player of the character in slot s, standing in the state given.
  BattleObject& Fighter(int32_t s, int16_t character, int32_t state) {
    BattleObject& p = Player(s);
    p.slot = static_cast<int16_t>(s);
    p.characterId = character;
    p.state = state;
    p.heading = 0;
    return p;
  }
};

TEST_F(AttackAnimationTest, AttackStartsSetTheVariantAndTheirExtraWork) {
  struct Case {
    int16_t character;
    int32_t attack;
    int32_t variant;
  };
  const Case cases[] = {{1, 4, 2}, {2, 2, 1}, {3, 4, 0},  {5, 2, 2},
                        {6, 3, 1}, {7, 4, 2}, {10, 7, 2}, {4, 7, 3}};
  for (const Case& c : cases) {
    g_AttackAnimVariant[0] = 3;
    BattleObject& p = Fighter(0, c.character, STATE_IDLE);
    SelectAttackAnimation(p, c.attack);
    EXPECT_EQ(g_AttackAnimVariant[0], c.variant) << c.character << " attack " << c.attack;
  }
  // Attacks outside the table, and characters without selectors, leave it.
  g_AttackAnimVariant[0] = 1;
  SelectAttackAnimation(Fighter(0, 1, STATE_IDLE), 9);
  SelectAttackAnimation(Fighter(0, 9, STATE_IDLE), 1);
  EXPECT_EQ(g_AttackAnimVariant[0], 1);

  // Character 4's attack 3 launches its familiar and goes to follow-through.
  BattleObject& p = Fighter(0, 4, STATE_ATTACK_STANDING);
  g_Familiars[0].state = 1;
  g_Familiars[0].timer = 50;
  SelectAttackAnimation(p, 3);
  EXPECT_EQ(g_Familiars[0].state, 2);
  EXPECT_EQ(g_Familiars[0].timer, 0);
  EXPECT_EQ(p.state, STATE_ATTACK_FOLLOW_THROUGH);
  Fighter(0, 4, STATE_GHOST_ATTACK_STANDING);
  SelectAttackAnimation(p, 3);
  EXPECT_EQ(p.state, STATE_GHOST_ATTACK_FOLLOW_THROUGH);
}

}  // namespace
