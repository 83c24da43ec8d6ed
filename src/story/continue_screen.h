// The continue screen over a lost story battle.
#pragma once

void UpdateContinueScreen();
