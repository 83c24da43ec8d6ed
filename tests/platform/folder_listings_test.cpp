// Names looked up ignoring case: a folder is read again only when it has
// changed, and what it holds now is what a lookup finds.
#include "platform/folder_listings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/headless_kit.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kSecond = 1'000'000'000;

class FolderListings : public testsupport::HeadlessKit {
 protected:
  void TearDown() override {
    kit::SetFolderClockForTests(0);
    HeadlessKit::TearDown();
  }

  // The resolved path relative to the start directory.
  std::string Resolve(const char* game) const {
    return kit::ResolveGamePath(game).substr(Dir().size() + 1);
  }

  int64_t ReadsFor(const std::function<void()>& lookups) const {
    const int64_t before = kit::FolderReadsSoFar();
    lookups();
    return kit::FolderReadsSoFar() - before;
  }

  int64_t ChangeTime(const std::string& folder) const {
    struct stat info;
    EXPECT_EQ(stat((Dir() + "/" + folder).c_str(), &info), 0);
    return info.st_ctim.tv_sec * kSecond + info.st_ctim.tv_nsec;
  }

  // The clock as an hour after the start directory was made: every folder
  // of the test has settled.
  void LetFoldersSettle() const { kit::SetFolderClockForTests(ChangeTime(".") + 3600 * kSecond); }

  // The folder's modification time set to a second of its own, as a file
  // system whose clock has ticked since the listing was read records it,
  // whatever the tick of this one.
  void StampChange(const std::string& folder) {
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000 + ++changes_, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (Dir() + "/" + folder).c_str(), times, 0), 0);
  }

 private:
  int changes_ = 0;
};

TEST_F(FolderListings, AnUnchangedFolderIsReadOnceAndGivesTheSameAnswers) {
  WriteFile("Resource/Bgm/01.bgm", "");
  // Every casing of "ab.cd" but the one looked up (bit i of `upper` for its
  // ith letter), listed in whatever order the folder keeps them.
  for (int upper = 1; upper < 16; ++upper) {
    std::string name = "ab.cd";
    int letter = 0;
    for (char& c : name) {
      if (c != '.' && ((upper >> letter++) & 1) != 0) c = static_cast<char>(std::toupper(c));
    }
    WriteFile("Resource/Se/" + name, "");
  }
  LetFoldersSettle();
  struct Case {
    const char* game;
    const char* host;
  };
  const Case cases[] = {
      {"RESOURCE\\BGM\\01.BGM", "Resource/Bgm/01.bgm"},
      // No entry matches: kept as written.
      {"resource\\bgm\\02.BGM", "Resource/Bgm/02.BGM"},
      // The first of the variants in byte order.
      {"Resource\\SE\\ab.cd", "Resource/Se/AB.CD"},
      {"Resource\\Bgm\\01.bgm", "Resource/Bgm/01.bgm"},
  };
  const auto resolveAll = [&] {
    for (const Case& c : cases) EXPECT_EQ(Resolve(c.game), c.host) << c.game;
  };
  // The start directory, Resource, Bgm and Se; then none again.
  EXPECT_EQ(ReadsFor(resolveAll), 4);
  EXPECT_EQ(ReadsFor(resolveAll), 0);
}

TEST_F(FolderListings, AChangeIsSeenAtTheNextLookup) {
  WriteFile("Se/a.wav", "");
  WriteFile("Se/b.WAV", "");
  LetFoldersSettle();
  struct Case {
    const char* change;
    std::function<void()> make;
    const char* game;
    const char* host;
  };
  const std::string se = Dir() + "/Se/";
  const Case cases[] = {
      {"added", [&] { WriteFile("Se/C.wav", ""); }, "se\\c.WAV", "Se/C.wav"},
      {"removed", [&] { fs::remove(se + "a.wav"); }, "SE\\A.WAV", "Se/A.WAV"},
      {"added in another case", [&] { WriteFile("Se/B.wav", ""); }, "se\\b.wav", "Se/B.wav"},
      {"renamed from", [&] { fs::rename(se + "B.wav", se + "d.wav"); }, "se\\B.WAV", "Se/b.WAV"},
      {"renamed to", [&] { fs::rename(se + "b.WAV", se + "E.wav"); }, "se\\e.wav", "Se/E.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Resolve(c.game);
    c.make();
    StampChange("Se");
    EXPECT_EQ(Resolve(c.game), c.host);
  }
}

// A change within the same tick of the file system's clock as the read
// leaves the folder's times as they were; so a listing read while the
// folder has just changed is read again at the next lookup.
TEST_F(FolderListings, AListingOfAFolderThatHasJustChangedIsNotTrusted) {
  WriteFile("Se/a.wav", "");
  const int64_t changed = ChangeTime("Se");
  struct Case {
    int64_t sinceChange;
    int64_t readsAgain;
  };
  const Case cases[] = {
      // A change time in the future: the clock was set back, by less or by
      // more than the settling time.
      {-kSecond, 1}, {-kit::kUnsettledNanoseconds - 1, 1}, {-3600 * kSecond, 1},
      {0, 1},        {kit::kUnsettledNanoseconds - 1, 1},  {kit::kUnsettledNanoseconds, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sinceChange);
    kit::ForgetFolderListings();
    kit::SetFolderClockForTests(changed + c.sinceChange);
    EXPECT_EQ(ReadsFor([&] { Resolve("SE\\A.WAV"); }), 2);
    EXPECT_EQ(ReadsFor([&] { Resolve("Se\\A.WAV"); }), c.readsAgain);
  }
  kit::SetFolderClockForTests(0);
  Resolve("Se\\b.wav");
  WriteFile("Se/B.WAV", "");
  EXPECT_EQ(Resolve("Se\\b.wav"), "Se/B.WAV");
}

TEST_F(FolderListings, TheLeastRecentlyUsedFolderMakesRoomForAnother) {
  const auto game = [](int folder) { return "F" + std::to_string(folder) + "\\A"; };
  for (int i = 0; i <= kit::kMaxFoldersListed; ++i) WriteFile("F" + std::to_string(i) + "/a", "");
  LetFoldersSettle();
  const auto resolveAll = [&](int from, int to) {
    for (int i = from; i != to; i += from < to ? 1 : -1) Resolve(game(i).c_str());
  };
  const int last = kit::kMaxFoldersListed - 1;
  EXPECT_EQ(ReadsFor([&] { resolveAll(0, last + 1); }), kit::kMaxFoldersListed);
  // Backwards: F0 is now the most recently used, the last the least.
  EXPECT_EQ(ReadsFor([&] { resolveAll(last, -1); }), 0);
  EXPECT_EQ(ReadsFor([&] { Resolve(game(last + 1).c_str()); }), 1);
  EXPECT_EQ(ReadsFor([&] { Resolve(game(0).c_str()); }), 0);
  EXPECT_EQ(ReadsFor([&] { Resolve(game(last).c_str()); }), 1);
}

// A folder of as many names as may be kept is kept; one more name and it is
// read at every lookup, a hostile folder of millions costing no memory.
TEST_F(FolderListings, AFolderOfMoreNamesThanMayBeKeptIsReadEachTime) {
  const std::string big = Dir() + "/Big/";
  fs::create_directories(big);
  const auto add = [&](int i) {
    char name[32];
    std::snprintf(name, sizeof name, "EXTRA%05d.DAT", i);
    FILE* file = std::fopen((big + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  };
  for (int i = 0; i < kit::kMaxNamesListed; ++i) add(i);
  LetFoldersSettle();
  const auto lookUp = [&] { EXPECT_EQ(Resolve("Big\\extra00000.dat"), "Big/EXTRA00000.DAT"); };
  EXPECT_EQ(ReadsFor(lookUp), 1);
  EXPECT_EQ(ReadsFor(lookUp), 0);
  add(kit::kMaxNamesListed);
  StampChange("Big");
  EXPECT_EQ(ReadsFor(lookUp), 1);
  EXPECT_EQ(ReadsFor(lookUp), 1);
}

// The drawing threads read pictures side by side: their lookups meet while
// listings are filed and dropped.
TEST_F(FolderListings, LookupsOnSeveralThreadsAtOnceGetTheRightAnswers) {
  constexpr int kFiles = 8;
  for (int i = 0; i < kFiles; ++i) WriteFile("Se/S" + std::to_string(i) + ".WAV", "");
  LetFoldersSettle();
  std::atomic<int> wrong{0};
  std::atomic<int> running{4};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < kFiles; ++i) {
          const std::string game = "se\\s" + std::to_string(i) + ".wav";
          wrong += Resolve(game.c_str()) != "Se/S" + std::to_string(i) + ".WAV";
        }
      }
      --running;
    });
  }
  while (running.load() > 0) kit::ForgetFolderListings();
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
