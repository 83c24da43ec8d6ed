// A picture drawn straight from its file, as the loading stamp is.
#include "platform/kit.h"

int DrawImageFileAt(int x, int y, const char* path, int colorKey) {
  const int handle = LoadImageFile(path);
  if (handle < 0) return -1;
  const int result = DrawImage(x, y, handle, colorKey);
  DeleteImage(handle, 0);
  return result;
}
