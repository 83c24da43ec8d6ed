// Images held by the kit: 32-bit pixels 0xAARRGGBB, not premultiplied, rows
// top to bottom without padding.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/picture_memory.h"
#include "platform/render/sample_shape.h"

namespace kit {

// No picture the game draws comes near this; anything larger is refused
// before a byte of it is allocated.
constexpr int kMaxImageSide = 8192;

// A sample copy's texels or blocks, in the pictures' own memory (see
// picture_memory.h): a copy is made during a frame, at a picture's first
// scaled draw.
using SampleBuffer = PictureBuffer;

// What scaled and turned drawing reads in place of an image's pixels: keyed
// texels made fully transparent, every fully transparent texel given the
// colour of its visible neighbours (so smoothing never bleeds the key colour
// into a picture's edge), and the last column and row repeated once (so a
// 2 x 2 filter never reads outside). Made by the renderer when first needed.
struct SampleCopy {
  SampleBuffer pixels;  // (width + 1) x (height + 1)
  // For bilinear sampling: each texel's 2 x 2 neighbourhood, 16 bytes in
  // the order the filter consumes them, from one texel before the first
  // column and row on (see sample_copy.cpp).
  SampleBuffer blocks;  // (width + 1) x (height + 1) x 4
  // Where each sampler can see anything (see sample_shape.h).
  SampleShape nearestShape;
  SampleShape bilinearShape;
  uint32_t revision = 0;
  uint32_t key = 0;
  bool ready = false;
  bool blocksReady = false;
};

// The stretches of each row that can show something, for unscaled drawing:
// long runs of fully transparent pixels, which leave a target as it was
// under every blend, are left out (see visible_spans.h).
struct VisibleSpans {
  std::vector<uint32_t> rowStart;  // height + 1 indexes of the first span of each row
  std::vector<uint16_t> bounds;    // begin and end column of each span
  uint32_t revision = 0;
  bool seen = false;  // drawn at `revision`
  bool ready = false;
};

struct Image {
  int width = 0;
  int height = 0;
  PictureBuffer pixels;
  // Whatever changes `pixels` of an image already in the store increments
  // this, so that the renderer's sample copies and spans are made again.
  uint32_t revision = 0;
  // For a picture from a file, the pixels decoded for it: the whole file's,
  // or a cell's share of its sheet. Counted against kMaxHeldFilePixels
  // while the image is held.
  uint64_t filePixels = 0;
  SampleCopy plainCopy;
  SampleCopy keyedCopy;
  VisibleSpans visible;

  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

// A blank (transparent black) image, or null when a side is not within
// 1..kMaxImageSide.
std::unique_ptr<Image> MakeImage(int width, int height);
// As MakeImage, with the pixels left unset, for a caller that writes every
// one of them.
std::unique_ptr<Image> MakeImageToFill(int width, int height);

// The image store behind the image handles. Draws into the back buffer may
// wait in a queue and read their pictures later (see draw_queue.h), so
// everything here that hands out, adds or removes an image finishes them
// first: whoever gets an image may read and change it.
int AddImage(std::unique_ptr<Image> image);
Image* FindImage(int handle);
bool RemoveImage(int handle);
void RemoveAllImages();
// The filePixels of every image held.
uint64_t HeldFilePixels();

// The 640 x 480 back buffer the game draws into and the kit presents, with
// every queued draw finished.
Image& BackBuffer();

// For the renderer: the image to draw from or into, and the back buffer,
// while queued draws may still be waiting to read or change them.
Image* ImageToDraw(int handle);
Image& BackBufferToDraw();

}  // namespace kit
