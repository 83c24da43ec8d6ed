// Picture files from a canvas: PNG, 24-bit BMP, 24-bit TGA and JPEG.
#pragma once

#include "canvas.h"
#include "catalogue.h"

namespace standin {

Bytes EncodePicture(const Canvas& canvas, PictureFormat format);

}  // namespace standin
