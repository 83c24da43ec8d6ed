#include "platform/folder_listings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// What tells whether a folder changed since it was read: an added, removed
// or renamed entry moves both times, and another folder put in its place
// has another inode.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
};

bool operator==(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const Stamp& a, const Stamp& b) {
  return a.device == b.device && a.inode == b.inode && a.modified == b.modified &&
         a.changed == b.changed;
}

// Case-folded name to the first real name in byte order that folds to it.
using Names = std::unordered_map<std::string, std::string>;

struct Listing {
  Stamp stamp;
  Names names;
  uint64_t lastUse = 0;
};

// One lock around the whole cache: it is held only to find or file a
// listing, never while a folder is read, so the render threads that read
// pictures wait for each other microseconds at most.
struct Listings {
  std::mutex mutex;
  std::unordered_map<std::string, Listing> folders;
  size_t names = 0;
  uint64_t uses = 0;
};

Listings& Kept() {
  static Listings listings;
  return listings;
}

std::atomic<int64_t> g_folderReads{0};
std::atomic<int64_t> g_testClock{0};

std::string Folded(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

void KeepFirst(std::string* best, const std::string& name) {
  if (best->empty() || name < *best) *best = name;
}

bool StampOf(const std::string& directory, Stamp* stamp) {
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) return false;
  *stamp = {info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
  return true;
}

// Whether a listing read now can be trusted while the stamp stays: not when
// the folder changed so recently (or, by a clock set back, in the future)
// that a change to come may leave its times as they are.
bool Settled(const Stamp& stamp) {
  int64_t now = g_testClock.load();
  if (now == 0) {
    timespec real;
    clock_gettime(CLOCK_REALTIME, &real);
    now = real.tv_sec * int64_t{1'000'000'000} + real.tv_nsec;
  }
  const int64_t changed = stamp.changed.tv_sec * int64_t{1'000'000'000} + stamp.changed.tv_nsec;
  return now - changed >= kit::kUnsettledNanoseconds;
}

// The kept answer for `folded` (empty for no entry), or false when the
// folder's listing is not kept or the folder changed since.
bool FindKept(const std::string& directory, const Stamp& stamp, const std::string& folded,
              std::string* answer) {
  Listings& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  const auto folder = kept.folders.find(directory);
  if (folder == kept.folders.end() || !(folder->second.stamp == stamp)) return false;
  folder->second.lastUse = ++kept.uses;
  const auto name = folder->second.names.find(folded);
  if (name != folder->second.names.end()) *answer = name->second;
  return true;
}

// One pass over the folder: the entry matching `folded`, and, when `names`
// is given, the folder's listing in it, left empty when the folder holds
// more names than may be kept.
std::string ReadFolder(const std::string& directory, const std::string& folded, Names* names) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return {};
  g_folderReads.fetch_add(1);
  std::string answer;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Never a component of a game path: they are dropped or refused.
    if (name == "." || name == "..") continue;
    std::string key = Folded(name);
    if (key == folded) KeepFirst(&answer, name);
    if (names == nullptr) continue;
    KeepFirst(&(*names)[std::move(key)], name);
    if (names->size() > static_cast<size_t>(kit::kMaxNamesListed)) {
      Names().swap(*names);
      names = nullptr;
    }
  }
  closedir(dir);
  return answer;
}

// Takes the least recently used listing out of the cache into *dropped.
void DropLeastRecentlyUsed(Listings* kept, std::vector<Names>* dropped) {
  auto oldest = kept->folders.begin();
  for (auto it = kept->folders.begin(); it != kept->folders.end(); ++it) {
    if (it->second.lastUse < oldest->second.lastUse) oldest = it;
  }
  kept->names -= oldest->second.names.size();
  dropped->push_back(std::move(oldest->second.names));
  kept->folders.erase(oldest);
}

// Files the folder's new listing in place of its old one; an empty listing
// only drops the old. Listings dropped are freed after the lock is let go.
void File(const std::string& directory, const Stamp& stamp, Names names) {
  std::vector<Names> dropped;
  Listings& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  const auto old = kept.folders.find(directory);
  if (old != kept.folders.end()) {
    kept.names -= old->second.names.size();
    dropped.push_back(std::move(old->second.names));
    kept.folders.erase(old);
  }
  if (names.empty()) return;
  while (!kept.folders.empty() &&
         (kept.folders.size() >= static_cast<size_t>(kit::kMaxFoldersListed) ||
          kept.names + names.size() > static_cast<size_t>(kit::kMaxNamesListed))) {
    DropLeastRecentlyUsed(&kept, &dropped);
  }
  kept.names += names.size();
  kept.folders[directory] = {stamp, std::move(names), ++kept.uses};
}

}  // namespace

std::string kit::FindEntryIgnoringCase(const std::string& directory, const std::string& name) {
  Stamp stamp;
  if (!StampOf(directory, &stamp)) return {};
  const std::string folded = Folded(name);
  std::string answer;
  if (FindKept(directory, stamp, folded, &answer)) return answer;
  // Stamped before the read: a change during it leaves the stamp behind,
  // and the next lookup reads the folder again.
  Names names;
  answer = ReadFolder(directory, folded, Settled(stamp) ? &names : nullptr);
  File(directory, stamp, std::move(names));
  return answer;
}

bool kit::NamesMatchIgnoringCase(const std::string& a, const std::string& b) {
  return Folded(a) == Folded(b);
}

void kit::ForgetFolderListings() {
  Listings& kept = Kept();
  std::unordered_map<std::string, Listing> dropped;
  std::lock_guard<std::mutex> lock(kept.mutex);
  dropped.swap(kept.folders);
  kept.names = 0;
}

int64_t kit::FolderReadsSoFar() {
  return g_folderReads.load();
}

void kit::SetFolderClockForTests(int64_t nanoseconds) {
  g_testClock.store(nanoseconds);
}
