// One drawn picture of the battle scene.
#pragma once

void DrawBattleFrame();
