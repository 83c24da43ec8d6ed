// Pictures decoded ahead on the drawing threads: the loads that follow give
// the handles, pixels and log lines that loading one picture after another
// gives, hostile and missing files among good ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/render/draw_queue.h"
#include "platform/render/image.h"
#include "support/headless_kit.h"
#include "support/picture_files.h"

namespace {

using testsupport::Bytes;
using testsupport::Pixels;

Pixels Gradient(int width, int height, uint32_t seed) {
  Pixels pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(0xFF000000u | (seed * 7919u + x * 31u + y));
  return pixels;
}

Bytes Rgb(int width, int height, uint32_t seed) {
  Bytes samples;
  for (uint32_t pixel : Gradient(width, height, seed)) {
    samples.insert(samples.end(), {static_cast<uint8_t>(pixel >> 16),
                                   static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)});
  }
  return samples;
}

// One load of the list: a sheet cut into cells, or a whole picture.
struct Load {
  const char* path;
  int cells;  // 0: the whole picture
};

// In load order; a.dat twice, as two players may load the same sheet.
const std::vector<Load> kLoads = {
    {"Resource\\a.dat", 6},     {"Resource\\photo.dat", 0},   {"Resource\\a.dat", 6},
    {"Resource\\liar.dat", 0},  {"Resource\\missing.dat", 0}, {"..\\outside.dat", 0},
    {"Resource\\text.dat", 0},  {"Resource\\laced.dat", 0},   {"Resource\\huge.dat", 4},
    {"Resource\\targa.dat", 0},
};

std::string AsString(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class PicturesAhead : public testsupport::HeadlessKit {
 protected:
  // Every picture the loads gave, in order, -1 for each refused.
  struct Loaded {
    std::vector<int> refused;
    std::vector<Pixels> pixels;
    std::string log;
  };

  void WritePictures(const std::string& dir) const {
    WriteFile(dir + "Resource/a.dat",
              AsString(testsupport::WriteBmp(12, 6, 24, Gradient(12, 6, 1), false)));
    WriteFile(dir + "Resource/photo.dat",
              AsString(testsupport::WriteJpeg(40, 24, 3, Rgb(40, 24, 2))));
    Bytes liar = testsupport::WritePng(testsupport::Png(8, 8, 2, 8, Rgb(8, 8, 3)));
    testsupport::SetPngSize(&liar, 4000, 4000);
    WriteFile(dir + "Resource/liar.dat", AsString(liar));
    WriteFile(dir + "Resource/text.dat", "not a picture at all");
    testsupport::PngPicture laced = testsupport::Png(33, 17, 2, 8, Rgb(33, 17, 4));
    laced.interlaced = true;
    WriteFile(dir + "Resource/laced.dat", AsString(testsupport::WritePng(laced)));
    Bytes huge = testsupport::WriteTga(4, 4, Gradient(4, 4, 5), {});
    testsupport::SetTgaSize(&huge, 5000, 4);
    WriteFile(dir + "Resource/huge.dat", AsString(huge));
    WriteFile(dir + "Resource/targa.dat",
              AsString(testsupport::WriteTga(5, 7, Gradient(5, 7, 6), {32, true})));
  }

  // Loads the list in a start directory of its own (so that the log names
  // each file anew), decoding ahead first or not.
  Loaded LoadAll(const std::string& sub, bool ahead) {
    WritePictures(sub);
    kit::SetStartDirectory(Dir() + "/" + sub);
    std::vector<const char*> paths;
    for (const Load& load : kLoads) paths.push_back(load.path);
    if (ahead) DecodePicturesAhead(paths.data(), static_cast<int>(paths.size()));
    Loaded loaded;
    for (const Load& load : kLoads) {
      std::vector<int> handles(load.cells == 0 ? 1 : load.cells, -1);
      if (load.cells == 0)
        handles[0] = LoadImageFile(load.path);
      else
        LoadImageSheet(load.path, load.cells, 3, 2, 4, 3, handles.data());
      for (int handle : handles) {
        const kit::Image* image = kit::FindImage(handle);
        loaded.refused.push_back(image == nullptr);
        loaded.pixels.push_back(image ? Pixels(image->pixels.begin(), image->pixels.end())
                                      : Pixels());
      }
    }
    DropPicturesDecodedAhead();
    loaded.log = ReadFile(sub + "AppLog.txt");
    // The lines name the folder searched.
    for (size_t at; (at = loaded.log.find(sub)) != std::string::npos;)
      loaded.log.erase(at, sub.size());
    return loaded;
  }
};

TEST_F(PicturesAhead, GiveWhatLoadingOneByOneGives) {
  const int threads = kit::RenderThreads();
  const Loaded alone = LoadAll("alone/", false);
  for (int count : {1, 4}) {
    SCOPED_TRACE(count);
    kit::UseRenderThreads(count);
    const Loaded ahead = LoadAll("ahead" + std::to_string(count) + "/", true);
    EXPECT_EQ(ahead.refused, alone.refused);
    EXPECT_EQ(ahead.pixels, alone.pixels);
    EXPECT_EQ(ahead.log, alone.log);
  }
  kit::UseRenderThreads(threads);
  // The hostile, missing and outside files are each refused with a line.
  EXPECT_EQ(alone.refused, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0}));
  for (const char* named : {"liar.dat", "missing.dat", "outside.dat", "text.dat", "huge.dat"})
    EXPECT_NE(alone.log.find(named), std::string::npos) << named << " in\n" << alone.log;
}

// A picture no load takes is dropped, not handed to a later load of its
// path: that load reads the file as it is then.
TEST_F(PicturesAhead, AreDroppedWhenNoLoadTakesThem) {
  WriteFile("Resource/a.dat", AsString(testsupport::WriteBmp(2, 2, 24, Gradient(2, 2, 1), false)));
  const char* path = "Resource\\a.dat";
  DecodePicturesAhead(&path, 1);
  DropPicturesDecodedAhead();
  WriteFile("Resource/a.dat", AsString(testsupport::WriteBmp(3, 1, 24, Gradient(3, 1, 2), false)));
  const kit::Image* image = kit::FindImage(LoadImageFile(path));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixels, Gradient(3, 1, 2));
}

}  // namespace
