// Drawing the back buffer on several threads. While more than one thread
// draws, draws into the back buffer wait in a queue with their state
// resolved, filed under the horizontal bands of the screen they reach;
// finishing the queue draws each band on one thread, its draws in the
// order they were made, so the picture is the one a single thread gives.
// The queue is finished before anything reads the back buffer, draws into
// a picture or changes, adds or removes one (see image.h), and at
// presentation.
#pragma once

#include <vector>

#include "platform/render/draws.h"
#include "platform/render/worker_pool.h"

namespace kit {

// Carries the draw out on the target now, or, for the back buffer while
// several threads draw it, queues it. Drawing anywhere else first finishes
// the queue, since the target may be a picture a queued draw reads.
void Submit(Image& target, const AnyDraw& draw);

// Carries out every queued draw; returns at once when there is none.
void FinishQueuedDraws();

// The draws waiting in the queue, in the order they were made: for
// benchmarks that hand the same work to other renderers.
const std::vector<AnyDraw>& QueuedDraws();

// Runs job(context, task) for tasks 0 .. tasks - 1 (at most
// WorkerPool::kMaxTasks) on the threads that draw the back buffer, the
// game thread among them, once the queued draws are finished; returns when
// all are done.
void RunOnRenderThreads(int tasks, WorkerPool::Job job, void* context);

// How many threads draw the back buffer: read once, from the environment
// variable KORVANTH_RENDER_THREADS when it holds a count from 1 to
// kMaxRenderThreads, else the processor's cores up to 4 (and when it holds
// something else, a log line says so, once); fewer once the
// threads are started, when not all of them could be. With 1 every draw is
// carried out on the game thread as it is made.
int RenderThreads();
constexpr int kMaxRenderThreads = 16;

// The count KORVANTH_RENDER_THREADS's value (null when unset) picks on a
// processor with this many cores.
int RenderThreadsFor(const char* value, unsigned cores);

// For tests and benchmarks: draws with this many threads from now on
// (clamped to 1..kMaxRenderThreads), once the queue is finished.
void UseRenderThreads(int count);

}  // namespace kit
