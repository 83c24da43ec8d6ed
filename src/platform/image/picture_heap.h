// The heap that holds the game's pictures. Every resource load frees one
// set of pictures and makes the next; memory new to the program costs a
// page fault per page, so the first battle-set load of a run, which needs
// tens of megabytes more than start-up's menu set, would pay for all of
// them at once.
#pragma once

namespace kit {

// Freed pictures stay in the heap for the next load instead of going back
// to the system. Set once for the program, before its first picture.
void KeepFreedPicturesInTheHeap();

// Starts faulting in, on a thread of its own, as much heap as a battle set
// needs beyond the menu set, then frees it into the heap: the game's first
// battle set finds that memory ready, while the logo and the menus show.
// Once per run; the game goes on meanwhile.
void WarmPictureHeapAhead();

// Waits for the warm-up, when one was started.
void FinishPictureHeapWarmup();

}  // namespace kit
