#include "catalogue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "canvas.h"
#include "code_page_932.h"
#include "encode_picture.h"
#include "standin_colors.h"

// Each family_<name>.cpp defines AddFamily_<name>; the build lists them.
#define FAMILY(name) void AddFamily_##name(standin::Catalogue& catalogue);
#include "families.inc"
#undef FAMILY

namespace standin {

void Catalogue::AddPicture(const std::string& gamePath, const Grid& grid, PictureFormat format,
                           std::function<void(const Entry&, Canvas&)> paint) {
  Entry entry;
  entry.gamePath = gamePath;
  entry.isPicture = true;
  entry.grid = grid;
  // make reads the entry passed at call time, so keyedRight, overlays and indices set after this
  // add still apply.
  entry.make = [format, paint = std::move(paint)](const Entry& self) {
    // The extra keyedRight columns stay kColorKey unless an overlay paints them.
    Canvas canvas(self.grid.Width() + self.keyedRight, self.grid.Height(), kColorKey);
    paint(self, canvas);
    for (const auto& overlay : self.overlays) overlay(self, canvas);
    return EncodePicture(canvas, format);
  };
  entries_.push_back(std::move(entry));
}

void Catalogue::AddCellSheet(const std::string& gamePath, const Grid& grid, PictureFormat format,
                             int keyedRight) {
  AddPicture(gamePath, grid, format, [](const Entry& self, Canvas& canvas) {
    PaintCellSheet(canvas, self.fileIndex, self.grid.columns, self.grid.rows, self.grid.cellWidth,
                   self.grid.cellHeight);
  });
  // Set after AddPicture; make picks it up when it runs.
  entries_.back().keyedRight = keyedRight;
}

void Catalogue::AddLightSheet(const std::string& gamePath, const Grid& grid, PictureFormat format) {
  AddPicture(gamePath, grid, format, [](const Entry& self, Canvas& canvas) {
    PaintLightSheet(canvas, self.lightIndex, self.grid.columns, self.grid.rows, self.grid.cellWidth,
                    self.grid.cellHeight);
  });
  entries_.back().light = true;
}

void Catalogue::AddFile(const std::string& gamePath, std::function<Bytes(const Entry&)> make) {
  Entry entry;
  entry.gamePath = gamePath;
  entry.make = std::move(make);
  entries_.push_back(std::move(entry));
}

void Catalogue::AddOverlay(const std::string& gamePath,
                           std::function<void(const Entry&, Canvas&)> paint) {
  // Queued until Finish, since the target picture may not be added yet.
  overlays_.emplace_back(gamePath, std::move(paint));
}

void Catalogue::Finish() {
  // Indices follow path order, not the order in which families add entries.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.gamePath < b.gamePath; });
  for (const auto& [path, paint] : overlays_) {
    for (Entry& entry : entries_)
      if (entry.isPicture && entry.gamePath == path) entry.overlays.push_back(paint);
  }
  overlays_.clear();
  int next = 0;
  int nextLight = 0;
  for (Entry& entry : entries_) {
    // The two counters are separate, so a light sheet has both a fileIndex and a lightIndex.
    if (entry.isPicture) entry.fileIndex = next++;
    if (entry.light) entry.lightIndex = nextLight++;
  }
}

const Catalogue& FullCatalogue() {
  // Function-local static: built on the first call, with thread-safe initialisation.
  static const Catalogue catalogue = [] {
    Catalogue built;
#define FAMILY(name) AddFamily_##name(built);
#include "families.inc"
#undef FAMILY
    built.Finish();
    return built;
  }();
  return catalogue;
}

std::string HostRelativePath(const std::string& gamePath) {
  std::string path = gamePath;
  // "a\\b.png" becomes "a/b.png".
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

const Entry* PictureEntry(const std::string& gamePath) {
  for (const Entry& entry : FullCatalogue().Entries())
    if (entry.isPicture && entry.gamePath == gamePath) return &entry;
  return nullptr;
}

int FileIndex(const std::string& gamePath) {
  const Entry* entry = PictureEntry(gamePath);
  return entry == nullptr ? -1 : entry->fileIndex;
}

uint32_t CellColor(const std::string& gamePath, int cell) {
  const Entry* entry = PictureEntry(gamePath);
  // A path with no picture gives 0.
  if (entry == nullptr) return 0;
  const uint32_t c = static_cast<uint32_t>(cell);
  if (entry->light) return LightCellColorOf(static_cast<uint32_t>(entry->lightIndex), c);
  return CellColorOf(static_cast<uint32_t>(entry->fileIndex), c);
}

bool WriteAll(const std::string& dir) {
  const std::vector<Entry>& entries = FullCatalogue().Entries();
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex errorLock;
  auto work = [&] {
    // The atomic counter hands each index to one thread; after a failure, threads stop claiming
    // new entries.
    for (size_t i = next++; i < entries.size() && ok; i = next++) {
      const Entry& entry = entries[i];
      const std::filesystem::path path =
          std::filesystem::path(dir) / HostRelativePath(entry.gamePath);
      try {
        const Bytes bytes = entry.make(entry);
        std::error_code error;
        // The directory error is ignored; a failed write shows up in the stream check below.
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw std::runtime_error("cannot write the file");
      } catch (const std::exception& e) {
        // The lock keeps messages from different threads from interleaving.
        std::lock_guard<std::mutex> hold(errorLock);
        std::fprintf(stderr, "make-standin-data: %s: %s\n", path.c_str(), e.what());
        ok = false;
      }
    }
  };
  // The glyph sheets and the scripts convert text on the writers' threads.
  PrepareCodePage932();
  // hardware_concurrency may return 0, so at least one thread runs, and at most eight.
  const unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < count; ++i) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
  return ok;
}

}  // namespace standin
