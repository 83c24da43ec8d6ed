// WAV files: PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or stereo.
#pragma once

#include "platform/audio/pcm_source.h"

namespace kit {

std::unique_ptr<PcmSource> OpenWavSource(std::vector<uint8_t> bytes, std::string* why);

}  // namespace kit
