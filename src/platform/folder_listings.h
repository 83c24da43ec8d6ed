// Finding a folder's entry by a name cased differently. The game was written
// for a file system that ignores case; our data may be cased otherwise, and
// a folder of thousands of names must not be read again for every file a
// load looks up in it. So the listings of the folders looked into are kept,
// and read again only when a folder has changed.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// The entry of `directory` whose name matches `name` ignoring the case of
// ASCII letters: the first in byte order when several do, so the choice is
// the same on every run. Empty when none does or the folder cannot be read.
// Any thread may call it.
std::string FindEntryIgnoringCase(const std::string& directory, const std::string& name);

// Whether two names are one name to the game: equal but for the case of
// ASCII letters, as FindEntryIgnoringCase matches them.
bool NamesMatchIgnoringCase(const std::string& a, const std::string& b);

// Drops every kept listing; a new start directory or a new start of the kit
// begins without them.
void ForgetFolderListings();

// The kept listings hold at most this many folders and names together:
// about 3 MB of names of the game's length (20 MB of the longest a file
// system allows). A folder with more names than that is read on every
// lookup, as a hostile one may be, and keeps nothing.
constexpr int kMaxFoldersListed = 256;
constexpr int kMaxNamesListed = 32768;

// A listing read while the folder's change time is this close to the real
// time is not kept: a change within the same tick of the file system's
// clock would leave its times as they were. 2 s is the coarsest tick a file
// system Linux mounts keeps (FAT's), and far above the kernel's own.
constexpr int64_t kUnsettledNanoseconds = 2'000'000'000;

// Test hooks: the folders read so far by FindEntryIgnoringCase, and the real
// time it takes (nanoseconds since 1970) in place of the system's; 0 turns
// the latter off.
int64_t FolderReadsSoFar();
void SetFolderClockForTests(int64_t nanoseconds);

}  // namespace kit
