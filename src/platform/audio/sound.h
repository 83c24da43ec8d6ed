// The kit's sound: decoded effects, the mixer, the music stream and the file
// sound. Started by StartKit once the backend is up; the kit.h sound
// operations are implemented over it.
#pragma once

namespace kit {

// Opens the backend's audio device for the mixer; without a device the game
// runs silent (one log line).
void StartSound();
// Stops everything and closes the device.
void StopSound();

}  // namespace kit
