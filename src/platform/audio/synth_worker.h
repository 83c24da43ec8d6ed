// The kit's one thread for MIDI work off the game thread, one job after
// another: the synthesiser's code (midi_synth.h, soundfont_load.h) queues
// its jobs here, and the worker knows nothing of what they do. The sound
// engine starts it with the sound and joins it when the sound stops, before
// the audio device closes; a job queued while it is not running starts it.
#pragma once

#include <functional>
#include <memory>

namespace kit {

// The worker's thread name, as the system shows it.
constexpr char kSynthWorkerName[] = "korvanth-synth";

// Game thread: starts the worker unless it runs. When no thread can start,
// the first job queued tries again.
void StartSynthWorker();
// Game thread: the job running and those queued are asked to give up
// (SynthWorkerGoesOn turns false), run to their quick end, and the worker is
// joined.
void StopSynthWorker();
// Queues `job`, starting the worker when it is not running. False when no
// thread could start.
bool RunOnSynthWorker(std::function<void()> job);
// Lets the worker free `held` (a prepared piece gives back megabytes, which
// takes milliseconds), or frees it here when the worker is not running. Any
// thread but the audio callback's.
void DropOnSynthWorker(std::shared_ptr<const void> held);
// On the worker: whether the job may go on. A long job asks now and then;
// false once the worker is being stopped. While a test holds the worker it
// waits here.
bool SynthWorkerGoesOn();
// Whether the worker is being stopped, without waiting.
bool SynthWorkerStopping();
// Waits until every job queued has run.
void WaitForSynthWorker();

// For tests: while held, the worker waits at its next SynthWorkerGoesOn,
// inside a soundfont's read (a stop still ends the wait).
void HoldSynthWorker(bool held);
// Waits until the worker waits so.
void WaitUntilSynthWorkerHeld();

}  // namespace kit
