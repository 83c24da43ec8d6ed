// Filled in by the attack-initialiser work; until then every release makes
// one shot that stays where its record was.
#include "battle/attack_initialisers.h"

int32_t InitAttackForChar0(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar1(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar2(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar3(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar4(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar5(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar8(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForChar10(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
int32_t InitAttackForArenaHazard(BattleObject&, BattleObject&, int32_t) {
  return 0;
}
