// The play-mode menu: free-for-all or team battle, on to the player count or
// back to the title.
#pragma once

void RunModeSelectScene();
