// A picture drawn straight from its file, as the loading stamp is.
#include "platform/kit.h"
#include "platform/render/image.h"

int DrawImageFileAt(int x, int y, const char* path, int colorKey) {
  const int handle = LoadImageFile(path);
  if (handle < 0) return -1;
  const int result = DrawImage(x, y, handle, colorKey);
  kit::RemoveImage(handle);
  return result;
}
