// Pictures read and decoded ahead of the loads that ask for them, on the
// threads that draw the back buffer: a set of pictures then costs the game
// thread about what its slowest picture costs, not what all of them cost
// together. The loads themselves still run on the game thread in the
// game's order, each refusing and logging as it would have, so nothing the
// game sees depends on the threads.
#pragma once

#include <memory>
#include <string>

#include "platform/render/image.h"

namespace kit {

// A game file read and decoded: the picture, or what a load logs instead.
struct PictureFile {
  // The path searched; empty when the game path leaves the start directory.
  std::string resolved;
  // Why there is no picture.
  std::string problem;
  std::unique_ptr<Image> picture;
};

// Reads and decodes a picture file without logging. Any thread may call it.
PictureFile ReadPictureFile(const char* gamePath);

// The file decoded ahead for this game path, taken out for one load; false
// when none waits.
bool TakePictureDecodedAhead(const char* gamePath, PictureFile* file);

}  // namespace kit
