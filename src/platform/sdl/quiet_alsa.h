// The sound library SDL plays through on Linux prints its own errors to the
// terminal (nine "ALSA lib ..." lines on a machine without a sound card);
// the kit says what matters in one log line of its own.
#pragma once

namespace kit {

// Silences the library's error printing for the rest of the run; does
// nothing where the library is not installed. Call before SDL's audio
// subsystem starts.
void QuietAlsa();

}  // namespace kit
