// Team assignment: every human moves one shared cursor over the slots in
// play and puts each slot into team 0 or team 1.
#pragma once

void RunTeamAssignScene();
