// The kit's file access: the game's Windows-style paths resolved against the
// start directory, and whole-file reads for the decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The directory game paths are taken from; the working directory at start
// unless a program sets another before StartKit.
void SetStartDirectory(const std::string& directory);
const std::string& StartDirectory();

// The host path for a game path: '\' and '/' separate components, and a
// component whose exact name is missing matches a differently cased entry.
// Components that match nothing are kept as written, so the result names
// where the file would be.
std::string ResolveGamePath(const char* gamePath);

// Reads a whole game file. On failure logs one line naming the path
// searched (what: "picture", "sound", ...) and returns false.
bool ReadGameFileBytes(const char* gamePath, const char* what, std::vector<uint8_t>* out);

}  // namespace kit
