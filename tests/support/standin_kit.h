// The kit on its headless backend in a fresh start directory whose Resource
// folder is the stand-in data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/render/image.h"
#include "support/headless_kit.h"
#include "support/standin_data.h"

class StandinKit : public testsupport::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    if (linkWholeTree) LinkResource({});
  }

  // Builds Resource in the start directory from links to the stand-in
  // files, leaving out the given game-relative host paths.
  void LinkResource(std::initializer_list<const char*> leftOut) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(testsupport::StandinDataDir()) / "Resource";
    for (const auto& file : fs::recursive_directory_iterator(source)) {
      if (!file.is_regular_file()) continue;
      const fs::path relative = fs::path("Resource") / fs::relative(file.path(), source);
      bool skip = false;
      for (const char* path : leftOut) skip = skip || relative == path;
      if (skip) continue;
      const fs::path target = fs::path(Dir()) / relative;
      fs::create_directories(target.parent_path());
      fs::create_symlink(file.path(), target);
    }
  }

  bool linkWholeTree = true;
};

inline bool IsLoaded(int32_t handle) {
  return kit::FindImage(handle) != nullptr;
}

// The colour (0xRRGGBB) of a pixel of a loaded image, or 0xFFFFFFFF when the
// handle names none.
inline uint32_t ImagePixel(int32_t handle, int x, int y) {
  const kit::Image* image = kit::FindImage(handle);
  if (image == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height)
    return 0xFFFFFFFF;
  return image->Row(y)[x] & 0xFFFFFF;
}

inline uint32_t ScreenPixel(int x, int y) {
  return kit::headless::BackBufferPixels()[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF;
}
