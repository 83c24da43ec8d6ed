// Ogg Vorbis files, decoded by vorbisfile over the bytes in memory.
#pragma once

#include "platform/audio/pcm_source.h"

namespace kit {

std::unique_ptr<PcmSource> OpenVorbisSource(std::vector<uint8_t> bytes, std::string* why);

// True when the Ogg pages run whole to a last page that ends the stream;
// a file cut short loses that page.
bool OggPagesComplete(const uint8_t* data, size_t size);

}  // namespace kit
