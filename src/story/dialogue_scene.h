// The story dialogue step of the battle frame: black bars, the two speaking
// sides' portraits, the text box and the page, opening and closing the
// scene as the story sequence counts g_StoryFade.
#pragma once

void DrawStoryDialogue();
