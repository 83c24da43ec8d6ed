// Where the 640 x 480 picture lands in a window of any size: as large as
// fits with its aspect kept, centred, black bars on the other sides.
#pragma once

namespace kit {

struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // True when the picture is a whole multiple of its size, so nearest
  // sampling keeps it sharp; other sizes are sampled smoothly.
  bool wholeMultiple = false;
};

// The picture's rectangle in an output of that many pixels; empty when the
// output has no area.
Letterbox FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

}  // namespace kit
