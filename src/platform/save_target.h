// Where a save of a game file lands when links stand in the way. A game
// folder is often taken from elsewhere, and a link planted in it must not
// let a save reach the player's own files; while a player may well keep the
// settings elsewhere on purpose, through a link.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kit {

// The entry a save replaces: `name` in `folder`, a real path (no links in
// it). `entry` is what stood there when it was chosen, and a save replaces
// only that.
struct SaveTarget {
  std::string folder;
  std::string name;
  bool exists = false;
  struct stat entry {};
  // Set when a link at the game file's own name is replaced by the saved
  // file instead of followed: where it led, for the log line.
  std::string replacedLink;

  std::string Path() const;
  // The new file keeps the mode of a regular file it replaces.
  bool KeepsMode() const { return exists && S_ISREG(entry.st_mode); }
};

// Where a save to the host path `path` goes, by one rule: outside the game's
// folder (the start directory; real paths compared) a save writes only a
// file of the path's own name. Links at the path are followed to whatever
// lies in the game's folder, whatever its name; out of it only to a file of
// the path's own name (compared as the game compares names, ignoring case),
// wherever the links on the way lead: settings the player keeps elsewhere,
// or that name where nothing stands yet. The size of a file decides nothing.
// A link that leads out to anything else, or nowhere (a loop, a missing
// folder), is itself the entry replaced, with `replacedLink` saying where it
// led, when it stands in the game's folder. False, with *problem saying why,
// when nothing may be replaced: the end is no regular file or is read-only,
// or such a link stands outside the game's folder.
bool FindSaveTarget(const std::string& path, SaveTarget* target, std::string* problem);

// Makes the missing folders of the host path `path`, but only inside the
// game's folder: a folder of another name is never made outside it. False,
// with *problem saying why, when a folder is missing and may not be made.
bool MakeSaveFolders(const std::string& path, std::string* problem);

}  // namespace kit
