// The player count: two, three or four players, on to character select.
#pragma once

void RunPlayerCountScene();
