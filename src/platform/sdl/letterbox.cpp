#include "platform/sdl/letterbox.h"

#include <cstdint>

namespace kit {

Letterbox FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  Letterbox box;
  if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return box;
  // Compare the aspects in 64 bits: outputs of a few thousand pixels times
  // the picture size stay far inside the range.
  const int64_t byWidth = static_cast<int64_t>(outputWidth) * pictureHeight;
  const int64_t byHeight = static_cast<int64_t>(outputHeight) * pictureWidth;
  if (byWidth <= byHeight) {
    box.width = outputWidth;
    box.height = static_cast<int>(byWidth / pictureWidth);
  } else {
    box.height = outputHeight;
    box.width = static_cast<int>(byHeight / pictureHeight);
  }
  box.x = (outputWidth - box.width) / 2;
  box.y = (outputHeight - box.height) / 2;
  box.wholeMultiple = box.width % pictureWidth == 0 && box.height % pictureHeight == 0 &&
                      box.width / pictureWidth == box.height / pictureHeight;
  return box;
}

}  // namespace kit
