// The dispatch by character. The cell pickers of each family live in
// sprite_cells_char*.cpp.
#include "battle/draw/sprite_cells.h"

#include "battle/draw/sprite_cell_motion.h"
#include "core/loop_state.h"

namespace {

using sprite_cells::Cycle4;

int32_t PickAnimCellChar9() {
  static constexpr int32_t CELLS[4] = {0, 1, 0, 2};
  return Cycle4(CELLS, g_SceneClock / 8);
}

}  // namespace

int32_t PickAnimCell(BattleObject& object, int32_t flag) {
  // Every picker reads the slot's arrays; an object of no player slot has
  // no fighter picture.
  if (!IsPlayerSlot(object.slot)) return flag;
  switch (object.characterId) {
    case 0:
      return PickAnimCellChar0(object, flag);
    case 1:
      return PickAnimCellChar1(object, flag);
    case 2:
      return PickAnimCellChar2(object, flag);
    case 3:
      return PickAnimCellChar3(object, flag);
    case 4:
      return PickAnimCellChar4(object, flag);
    case 5:
    case 6:
      return PickAnimCellChar5(object, flag);
    case 7:
      return PickAnimCellChar7(object, flag);
    case 8:
      return PickAnimCellChar8(object, flag);
    case 9:
      return PickAnimCellChar9();
    case 10:
      return PickAnimCellChar10(object, flag);
    default:
      return flag;
  }
}
