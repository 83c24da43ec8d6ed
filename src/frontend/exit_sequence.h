// The exit sequence: the title's last picture fades out into black while it
// grows a little; then everything is freed and the program is asked to quit.
#pragma once

void RunExitScene();
