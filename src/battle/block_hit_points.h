// Block hit points by map cell value and arena, as the block damage and the
// renderer's damage frames both compare with them.
#pragma once

#include <cstdint>

// BLOCK_HIT_POINTS at (cell value + 2 x arena), scaled by the obstacle
// strength; 0 outside the table.
int32_t BlockHitPoints(int32_t cellValue, int32_t arena);
