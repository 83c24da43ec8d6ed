// Music is decoded as it plays, so damage past a file's headers shows only
// when the piece gets there. The piece stops at it; this says why.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/pcm_source.h"

namespace kit {

// `source`, which logs one line per searched path and run the first time
// its data turns out damaged; the line names `gamePath` and `searchedPath`.
std::unique_ptr<PcmSource> LogDamageWhilePlaying(std::unique_ptr<PcmSource> source,
                                                 std::string gamePath, std::string searchedPath);

}  // namespace kit
