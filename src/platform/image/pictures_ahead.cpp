#include "platform/image/pictures_ahead.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "platform/image/decode.h"
#include "platform/kit.h"
#include "platform/render/draw_queue.h"
#include "platform/render/worker_pool.h"

namespace kit {

namespace {

// Above any picture file or decoder buffer.
constexpr int kHeapBufferLimit = 32 << 20;
// More than a set's decoding takes at once on every thread.
constexpr int kHeapKept = 256 << 20;

struct DecodedAhead {
  PictureFile file;
  // The loads that asked for the path and have not taken it yet.
  int loads = 0;
};

std::unordered_map<std::string, DecodedAhead>& Waiting() {
  static std::unordered_map<std::string, DecodedAhead> waiting;
  return waiting;
}

// The decoding of one call. A picture starts only while the pixels decoded
// so far leave room under the budget for held pictures: a set of huge
// hostile pictures is not decoded all at once, only to be refused by the
// loads; those left out are read by their loads, as without decoding ahead.
struct AheadWork {
  const std::vector<std::string>* paths = nullptr;
  std::vector<PictureFile> files;
  std::vector<char> decoded;
  std::atomic<uint64_t> pixels{0};
  uint64_t room = 0;
};

void DecodeOne(void* context, int task) {
  auto& work = *static_cast<AheadWork*>(context);
  if (work.pixels.load(std::memory_order_relaxed) >= work.room) return;
  PictureFile& file = work.files[task];
  // Memory running out is left to the load, on the game thread, which
  // ends the program with a line as it does wherever memory runs out.
  try {
    file = ReadPictureFile((*work.paths)[task].c_str());
  } catch (const std::bad_alloc&) {
    file = PictureFile();
    return;
  }
  work.decoded[task] = 1;
  if (file.picture) {
    work.pixels.fetch_add(static_cast<uint64_t>(file.picture->width) * file.picture->height,
                          std::memory_order_relaxed);
  }
}

// A file's bytes and a decoder's own buffers come from the heap, up to some
// megabytes a picture. Kept there when freed, rather than mapped and
// unmapped each time, they serve the next picture from pages already in.
void KeepDecodingBuffersInTheHeap() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, kHeapBufferLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapKept);
  });
}

}  // namespace

PictureFile ReadPictureFile(const char* gamePath) {
  KeepDecodingBuffersInTheHeap();
  PictureFile file;
  FileBytes bytes;
  if (!ReadGameFileUnlogged(gamePath, &bytes, &file.resolved, &file.problem)) return file;
  file.picture = DecodeImage(bytes.data(), bytes.size(), &file.problem);
  if (file.picture) file.picture->filePixels = uint64_t(file.picture->width) * file.picture->height;
  return file;
}

bool TakePictureDecodedAhead(const char* gamePath, PictureFile* file) {
  auto& waiting = Waiting();
  const auto found = waiting.find(gamePath);
  if (found == waiting.end()) return false;
  DecodedAhead& ahead = found->second;
  if (--ahead.loads > 0) {
    file->resolved = ahead.file.resolved;
    file->problem = ahead.file.problem;
    if (ahead.file.picture) file->picture = std::make_unique<Image>(*ahead.file.picture);
    return true;
  }
  *file = std::move(ahead.file);
  waiting.erase(found);
  return true;
}

}  // namespace kit

void DecodePicturesAhead(const char* const* paths, int count) {
  DropPicturesDecodedAhead();
  if (paths == nullptr || count <= 0) return;
  std::unordered_map<std::string, int> loads;
  std::vector<std::string> unique;
  for (int i = 0; i < count && unique.size() < kit::WorkerPool::kMaxTasks; ++i) {
    if (paths[i] != nullptr && loads[paths[i]]++ == 0) unique.emplace_back(paths[i]);
  }
  kit::AheadWork work;
  work.paths = &unique;
  work.files.resize(unique.size());
  work.decoded.assign(unique.size(), 0);
  const uint64_t held = kit::HeldFilePixels();
  work.room = held < kit::kMaxHeldFilePixels ? kit::kMaxHeldFilePixels - held : 0;
  // Settled here, so that no worker is the first to ask for it.
  kit::StartDirectory();
  kit::RunOnRenderThreads(static_cast<int>(unique.size()), kit::DecodeOne, &work);
  auto& waiting = kit::Waiting();
  for (size_t i = 0; i < unique.size(); ++i) {
    if (work.decoded[i]) waiting[unique[i]] = {std::move(work.files[i]), loads[unique[i]]};
  }
}

void DropPicturesDecodedAhead() {
  kit::Waiting().clear();
}
