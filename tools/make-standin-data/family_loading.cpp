// The four full-screen loading pictures and the small loading stamp.
#include <cstdio>

#include "canvas.h"
#include "catalogue.h"

// Adds the loading pictures and stamp to the catalogue.
void AddFamily_loading(standin::Catalogue& catalogue) {
  for (int n = 0; n < 4; ++n) {
    char path[32];
    // %02d yields 00.nlg to 03.nlg; the longest path, 19 characters, fits the 32-byte buffer.
    std::snprintf(path, sizeof path, "Resource\\NLG\\%02d.nlg", n);
    // Each picture is a single 640 x 480 cell.
    catalogue.AddPicture(path, standin::Grid{1, 1, 640, 480}, standin::PictureFormat::kJpeg,
                         [n](const standin::Entry&, standin::Canvas& canvas) {
                           // Each picture gets its own backdrop value, 20 to 23.
                           standin::PaintBackdrop(canvas, 20 + n);
                         });
  }
  // The stamp is a single 120 x 20 cell.
  catalogue.AddCellSheet("Resource\\loading.dat", standin::Grid{1, 1, 120, 20},
                         standin::PictureFormat::kPng);
}
