#include "platform/render/draw_queue.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/render/worker_pool.h"

namespace kit {

namespace {

// More bands than threads, so a thread that finishes early takes another
// band and a crowded part of the screen does not keep one thread busy
// alone.
constexpr int kBandRows = 16;
// A game that draws for long without presenting still keeps its queue
// within bounds.
constexpr size_t kMostQueued = 1 << 14;

// The count `value` asks for, 1 to kMaxRenderThreads, or 0 when it asks
// for none of them.
int AskedThreads(const char* value) {
  if (value == nullptr) return 0;
  char* end = nullptr;
  const long count = std::strtol(value, &end, 10);
  const bool whole = end != value && *end == '\0';
  return whole && count >= 1 && count <= kMaxRenderThreads ? static_cast<int>(count) : 0;
}

// Read once a run; a value that is no count must not pass unseen.
int ThreadsFromEnvironment() {
  const char* value = std::getenv("KORVANTH_RENDER_THREADS");
  const int threads = RenderThreadsFor(value, std::thread::hardware_concurrency());
  if (value != nullptr && AskedThreads(value) == 0) {
    LogLine("KORVANTH_RENDER_THREADS=\"%s\" is no count from 1 to %d: %d threads draw instead",
            value, kMaxRenderThreads, threads);
  }
  return threads;
}

struct Renderer {
  int threads = ThreadsFromEnvironment();
  std::vector<AnyDraw> queue;
  // Each band's draws, as places in the queue in the order they were made:
  // filed as they are queued, so a band visits only the draws that reach
  // it.
  std::vector<std::vector<uint32_t>> bands;
  std::unique_ptr<WorkerPool> pool;
};

Renderer& TheRenderer() {
  static Renderer renderer;
  return renderer;
}

WorkerPool& Pool(Renderer& renderer) {
  if (!renderer.pool) {
    renderer.pool = std::make_unique<WorkerPool>(renderer.threads);
    renderer.threads = renderer.pool->Threads();
  }
  return *renderer.pool;
}

void DrawBand(void* context, int band) {
  const Renderer& renderer = *static_cast<const Renderer*>(context);
  Image& target = BackBufferToDraw();
  const Band rows{band * kBandRows, std::min((band + 1) * kBandRows, target.height)};
  for (uint32_t place : renderer.bands[band])
    std::visit([&](const auto& d) { Draw(target, d, rows); }, renderer.queue[place]);
}

void Queue(Renderer& renderer, const Image& target, const AnyDraw& draw) {
  const Band rows = std::visit([&](const auto& d) { return RowsOf(d, target.height); }, draw);
  if (rows.top >= rows.bottom) return;
  // The workers take a while to wake; they do so while the game makes the
  // rest of its draws, not once it presents. They start with the first
  // queue finished.
  if (renderer.queue.empty() && renderer.pool) renderer.pool->Wake();
  renderer.bands.resize((target.height + kBandRows - 1) / kBandRows);
  const auto place = static_cast<uint32_t>(renderer.queue.size());
  renderer.queue.push_back(draw);
  for (int band = rows.top / kBandRows; band <= (rows.bottom - 1) / kBandRows; ++band)
    renderer.bands[band].push_back(place);
}

}  // namespace

void Submit(Image& target, const AnyDraw& draw) {
  Renderer& renderer = TheRenderer();
  if (&target == &BackBufferToDraw() && renderer.threads > 1) {
    Queue(renderer, target, draw);
    if (renderer.queue.size() >= kMostQueued) FinishQueuedDraws();
    return;
  }
  FinishQueuedDraws();
  std::visit([&](const auto& d) { Draw(target, d, Band{0, target.height}); }, draw);
}

void FinishQueuedDraws() {
  Renderer& renderer = TheRenderer();
  if (renderer.queue.empty()) return;
  Pool(renderer).Run(static_cast<int>(renderer.bands.size()), DrawBand, &renderer);
  renderer.queue.clear();
  for (std::vector<uint32_t>& band : renderer.bands) band.clear();
}

void RunOnRenderThreads(int tasks, WorkerPool::Job job, void* context) {
  FinishQueuedDraws();
  Renderer& renderer = TheRenderer();
  if (renderer.threads == 1) {
    for (int task = 0; task < tasks; ++task) job(context, task);
    return;
  }
  Pool(renderer).Run(tasks, job, context);
}

const std::vector<AnyDraw>& QueuedDraws() {
  return TheRenderer().queue;
}

int RenderThreads() {
  return TheRenderer().threads;
}

int RenderThreadsFor(const char* value, unsigned cores) {
  const int asked = AskedThreads(value);
  return asked != 0 ? asked : static_cast<int>(std::clamp(cores, 1u, 4u));
}

void UseRenderThreads(int count) {
  FinishQueuedDraws();
  Renderer& renderer = TheRenderer();
  renderer.threads = std::clamp(count, 1, kMaxRenderThreads);
  renderer.pool.reset();
}

}  // namespace kit
