// The title: the animated background, the prompt of the closed menu with
// the attract demo's idle count behind it, and the four-item menu.
#pragma once

void RunTitleScene();
void DrawTitleBackground();
