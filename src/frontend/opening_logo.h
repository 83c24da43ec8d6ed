// The opening logo: the scene the game starts in, fading the maker's logo in
// and out before the title.
#pragma once

void RunOpeningLogoScene();
