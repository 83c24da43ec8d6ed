// The hit points of the arena's breakable blocks by kind and arena, as the
// block damage compares them and the renderer shows them.
#pragma once

#include <cstdint>

constexpr int BLOCK_HIT_POINT_ENTRIES = 16;

// Indexed from 1 by cell value + 2 x arena id.
constexpr int32_t BLOCK_HIT_POINTS[BLOCK_HIT_POINT_ENTRIES] = {
    280, 444, 280, 444, 280, 380, 280, 380, 200, 320, 0, 0, 0, 0, 0, 0,
};

// The table's entry for a cell value on an arena; 0 outside the table.
int32_t BlockHitPoints(int32_t cellValue, int32_t arenaId);

// Hit points scaled by the obstacle-strength option: 0 halves them, 2
// doubles them, anything else keeps them.
int32_t ScaleByObstacleStrength(int32_t hitPoints);

// BlockHitPoints on the current arena, scaled by the obstacle strength.
int32_t ArenaBlockHitPoints(int32_t cellValue);
