#include "platform/render/sample_copy.h"

#include <algorithm>

#include "platform/render/draw_queue.h"

namespace kit {

namespace {

bool Visible(uint32_t texel) {
  return (texel >> 24) != 0;
}

// A fully transparent texel takes the average colour of its visible
// neighbours: filtering then mixes only picture colours, whatever the
// hidden texels held (the key colour above all).
void GiveHiddenTexelsNeighbourColours(uint32_t* texels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t& texel = texels[static_cast<size_t>(y) * stride + x];
      if (Visible(texel)) continue;
      uint32_t sum[3] = {0, 0, 0};
      uint32_t count = 0;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          const uint32_t n = texels[static_cast<size_t>(ny) * stride + nx];
          if (!Visible(n)) continue;
          sum[0] += (n >> 16) & 0xFF;
          sum[1] += (n >> 8) & 0xFF;
          sum[2] += n & 0xFF;
          ++count;
        }
      }
      if (count != 0)
        texel = (sum[0] + count / 2) / count << 16 | (sum[1] + count / 2) / count << 8 |
                (sum[2] + count / 2) / count;
    }
  }
}

void MakeCopy(const Image& image, bool colorKey, uint32_t key, SampleCopy& copy) {
  const int stride = image.width + 1;
  copy.pixels.resize(static_cast<size_t>(stride) * (image.height + 1));
  uint32_t* out = copy.pixels.data();
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* row = image.Row(y);
    uint32_t* outRow = out + static_cast<size_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      const uint32_t texel = row[x];
      outRow[x] = colorKey && (texel & 0xFFFFFF) == key ? 0 : texel;
      if (!Visible(outRow[x])) outRow[x] = 0;
    }
  }
  GiveHiddenTexelsNeighbourColours(out, image.width, image.height, stride);
  for (int y = 0; y < image.height; ++y) {
    uint32_t* outRow = out + static_cast<size_t>(y) * stride;
    outRow[image.width] = outRow[image.width - 1];
  }
  std::copy_n(out + static_cast<size_t>(image.height - 1) * stride, stride,
              out + static_cast<size_t>(image.height) * stride);
  copy.nearestShape = ShapeOfCells(image.width, image.height, [&](int x, int y) {
    return Visible(out[static_cast<size_t>(y) * stride + x]);
  });
  copy.revision = image.revision;
  copy.key = key;
  copy.ready = true;
  copy.blocksReady = false;
}

// Block word c of texel (x, y) holds channel c (blue, green, red, alpha) of
// its four texels as bytes: top-left, bottom-left, top-right, bottom-right.
// Filtering each byte pair down its column and then the two columns across
// takes them in exactly this order. The blocks start one column and one row
// before the picture, where the picture's first column and row repeat: a
// position up to a texel outside then filters to what clamping it would
// give, and needs no clamping.
// Byte `shift` / 8 of each of the four texels, in block order.
uint32_t BlockWord(uint32_t topLeft, uint32_t bottomLeft, uint32_t topRight, uint32_t bottomRight,
                   int shift) {
  return (topLeft >> shift & 0xFF) | (bottomLeft >> shift & 0xFF) << 8 |
         (topRight >> shift & 0xFF) << 16 | (bottomRight >> shift & 0xFF) << 24;
}

void PutBlock(uint32_t* block, uint32_t topLeft, uint32_t bottomLeft, uint32_t topRight,
              uint32_t bottomRight) {
  for (int c = 0; c < 4; ++c)
    block[c] = BlockWord(topLeft, bottomLeft, topRight, bottomRight, 8 * c);
}

void MakeBlocks(const Image& image, SampleCopy& copy) {
  const int stride = image.width + 1;
  copy.blocks.resize(static_cast<size_t>(stride) * (image.height + 1) * 4);
  uint32_t* block = copy.blocks.data();
  for (int y = -1; y < image.height; ++y) {
    const uint32_t* top = copy.pixels.data() + static_cast<size_t>(std::max(y, 0)) * stride;
    const uint32_t* bottom = copy.pixels.data() + static_cast<size_t>(y + 1) * stride;
    PutBlock(block, top[0], bottom[0], top[0], bottom[0]);
    block += 4;
    for (int x = 0; x < image.width; ++x, block += 4)
      PutBlock(block, top[x], bottom[x], top[x + 1], bottom[x + 1]);
  }
  copy.bilinearShape = ShapeOfCells(image.width, image.height, [&](int x, int y) {
    const uint32_t* top = copy.pixels.data() + static_cast<size_t>(y) * stride + x;
    return Visible(top[0]) || Visible(top[1]) || Visible(top[stride]) || Visible(top[stride + 1]);
  });
  copy.blocksReady = true;
}

}  // namespace

SampleSource SampleSourceFor(Image& image, bool colorKey, uint32_t key, bool bilinear) {
  SampleCopy& copy = colorKey ? image.keyedCopy : image.plainCopy;
  if (!colorKey) key = 0;
  if (!copy.ready || copy.revision != image.revision || copy.key != key) {
    // Queued draws may still read the copy being replaced.
    if (copy.ready) FinishQueuedDraws();
    MakeCopy(image, colorKey, key, copy);
  }
  if (!bilinear) return {copy.pixels.data(), image.width + 1};
  if (!copy.blocksReady) MakeBlocks(image, copy);
  const int stride = image.width + 1;
  return {copy.blocks.data() + static_cast<size_t>(stride + 1) * 4, stride, true};
}

const SampleShape& SampleShapeOf(const Image& image, bool colorKey, bool bilinear) {
  const SampleCopy& copy = colorKey ? image.keyedCopy : image.plainCopy;
  return bilinear ? copy.bilinearShape : copy.nearestShape;
}

}  // namespace kit
