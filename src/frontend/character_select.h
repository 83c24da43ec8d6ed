// Character select: every slot in play joins, picks a character, a costume
// and two handicaps, and decides; once no human is choosing, the remaining
// slots become CPU slots that a decided human chooses for.
#pragma once

#include <cstdint>

enum CharacterSelectType : int32_t {
  SELECT_TYPE_STORY = 0,
  SELECT_TYPE_FREE_FOR_ALL = 1,
  SELECT_TYPE_TEAM = 2,
};

void RunCharacterSelectScene(int32_t type);
