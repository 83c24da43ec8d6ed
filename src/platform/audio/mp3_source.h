// MPEG audio files (layers I-III), decoded by libmpg123 from memory.
#pragma once

#include "platform/audio/pcm_source.h"

namespace kit {

std::unique_ptr<PcmSource> OpenMp3Source(std::vector<uint8_t> bytes, std::string* why);

// True when the bytes start with an ID3v2 tag or an MPEG audio frame header.
bool LooksLikeMp3(const uint8_t* data, size_t size);

// False when the last MPEG audio frame (or the ID3v2 tag) runs past the end
// of the bytes: the file was cut short.
bool Mp3FramesComplete(const uint8_t* data, size_t size);

}  // namespace kit
