// The kit's file access: the game's Windows-style paths resolved against the
// start directory, and whole-file reads for the decoders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/picture_memory.h"

namespace kit {

// The directory game paths are taken from; the working directory at start
// unless a program sets another before StartKit.
void SetStartDirectory(const std::string& directory);
const std::string& StartDirectory();

// The host path for a game path: '\' and '/' separate components, and a
// component whose exact name is missing matches a differently cased entry.
// Components that match nothing are kept as written, so the result names
// where the file would be. Empty when the path would leave the start
// directory (absolute, a drive letter or a ".." component) or names nothing.
std::string ResolveGamePath(const char* gamePath);

// Reads a whole game file. On failure logs one line naming the path
// searched (what: "picture", "sound", ...) and returns false.
bool ReadGameFileBytes(const char* gamePath, const char* what, std::vector<uint8_t>* out);
// As ReadGameFileBytes, without the log line, for a caller that logs it
// later or on another thread: on failure *problem says why, and *resolved
// is the path searched (empty when the game path leaves the start
// directory). Any thread may call it.
bool ReadGameFileUnlogged(const char* gamePath, std::vector<uint8_t>* out, std::string* resolved,
                          std::string* problem);
// As ReadGameFileUnlogged, for a game file already resolved to its host
// path (ResolveGamePath): for a thread that reads what the game thread
// found.
bool ReadHostFileUnlogged(const std::string& hostPath, std::vector<uint8_t>* out,
                          std::string* problem);
// The first `size` bytes of the regular file at a host path into `head`, or
// as many as it has (`got`): for a look at what a file holds. False, with
// *problem saying why, when it cannot be opened or a read fails, whatever
// came before the failure.
bool ReadHostFileHead(const std::string& hostPath, uint8_t* head, size_t size, size_t* got,
                      std::string* problem);
// A file's bytes in the pictures' memory, for a picture file: its pages are
// in already, and the bytes are not zeroed before they are read.
using FileBytes = std::vector<uint8_t, PictureAllocator<uint8_t>>;
bool ReadGameFileUnlogged(const char* gamePath, FileBytes* out, std::string* resolved,
                          std::string* problem);

// Opens a host path with open(2) flags, but only when it names a regular
// file: anything else (a folder, a named pipe, a device) is refused at once
// instead of blocking the open. A blocking descriptor, or -1 with *problem
// saying why.
int OpenRegularFile(const std::string& hostPath, int flags, std::string* problem);

// Why a game file is refused, as the log lines say it.
constexpr const char* kOutsideGameFolder = "the path leaves the game's folder";
constexpr const char* kNotRegular = "not a regular file";

// Files above this size are refused by ReadGameFileBytes: no file of the
// game comes near it, and a damaged or hostile one must not exhaust memory.
constexpr int64_t kMaxGameFileBytes = 64 * 1024 * 1024;

// Test hook: the nth checked step (1 = the first) of the coming
// WriteGameFileSafely calls fails as a full disk would. The steps of one
// call are write, flush, sync, close, rename and the folder's sync. 0 turns
// it off.
void FailSafeWriteStep(int nth);
// Test hooks that see what a save does. The calls that make it last go
// through `sync` (fsync(2), of the new file and then of its folder) and
// `rename` (renameat(2), between the two) when they are set. The clean-up of
// the temporary files of ended saves calls `beforeRemoving` once it has
// listed them and before it removes them. An access(path, W_OK) of the file
// a save would replace is `writeAccess`. Empty ones are the system's own.
struct SaveHooks {
  int (*sync)(int fd) = nullptr;
  int (*rename)(int fromFolder, const char* from, int toFolder, const char* to) = nullptr;
  std::function<void()> beforeRemoving;
  int (*writeAccess)(const char* path) = nullptr;
};
void SetSaveHooksForTests(SaveHooks hooks);
const SaveHooks& SaveHooksForTests();

}  // namespace kit
