// The story's continue screen fills this in.
#include "story/continue_screen.h"

void UpdateContinueScreen() {}
