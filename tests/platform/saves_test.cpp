#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/kit.h"
#include "platform/log.h"
#include "support/ended_process.h"
#include "support/headless_kit.h"
#include "support/log_lines.h"

namespace {

namespace fs = std::filesystem;

using testsupport::CountLines;
using GameSaves = testsupport::HeadlessKit;

TEST_F(GameSaves, SafeWriteCreatesTheFolderAndReplacesTheFile) {
  const std::string first = "first";
  ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", first.data(), first.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), first);

  const std::string second(44, '\x7f');
  ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", second.data(), second.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), second);

  ASSERT_EQ(WriteGameFileSafely("Data\\empty.sav", nullptr, 0), 0);
  EXPECT_TRUE(fs::exists(Dir() + "/Data/empty.sav"));
  EXPECT_EQ(fs::file_size(Dir() + "/Data/empty.sav"), 0u);

  // Nothing but the files themselves is left in the folder.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(Dir() + "/Data"))
    entries += !entry.is_directory();
  EXPECT_EQ(entries, 2);
}

// A save killed before its rename leaves NAME.tmp-PID-N behind. The next
// save of that file removes those whose process has ended, and nothing else.
TEST_F(GameSaves, SafeWriteRemovesTheTempFilesOfEndedSavesOnly) {
  const std::string ended = std::to_string(testsupport::EndedProcessId());
  const std::string running = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"config.sav.tmp-" + ended + "-1", true},
      {"config.sav.tmp-" + ended + "-137", true},
      // This process, or the first of all, may be saving right now.
      {"config.sav.tmp-" + running + "-1", false},
      {"config.sav.tmp-1-1", false},
      // Not names a save makes.
      {"config.sav.tmp-" + ended, false},
      {"config.sav.tmp-" + ended + "-", false},
      {"config.sav.tmp-" + ended + "-1.bak", false},
      {"config.sav.tmp-0" + ended + "-1", false},
      {"config.sav.tmp-+" + ended + "-1", false},
      {"config.sav.tmp-" + ended + "-01", false},
      {"config.sav.tmp-" + ended + "--1", false},
      {"config.sav.tmp-99999999999999999999-1", false},
      {"config.sav.tmp--" + ended + "-1", false},
      {"config.sav.tmp", false},
      {"xconfig.sav.tmp-" + ended + "-1", false},
      // Another file's: its own saves remove it.
      {"key.inf.tmp-" + ended + "-1", false},
  };
  for (const Case& c : cases) WriteFile("Data/" + c.name, "half a save");
  // What stands at such a name but is no file the game made stays too.
  fs::create_directories(Dir() + "/Data/config.sav.tmp-" + ended + "-2");
  WriteFile("elsewhere/victim", "kept");
  fs::create_symlink(Dir() + "/elsewhere/victim", Dir() + "/Data/config.sav.tmp-" + ended + "-3");

  const std::string bytes = "saved";
  ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), bytes);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(Dir() + "/Data/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(Dir() + "/Data/config.sav.tmp-" + ended + "-2"));
  EXPECT_TRUE(fs::is_symlink(Dir() + "/Data/config.sav.tmp-" + ended + "-3"));
  EXPECT_EQ(ReadFile("elsewhere/victim"), "kept");
  EXPECT_EQ(CountLines(ReadLog(), "removed 2 temporary files of " + Dir() + "/Data/config.sav"), 1)
      << ReadLog();
}

TEST_F(GameSaves, SafeWriteUsesAnExistingDifferentlyCasedFolder) {
  fs::create_directories(Dir() + "/data");
  const std::string bytes = "keys";
  ASSERT_EQ(WriteGameFileSafely("Data\\key.inf", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(ReadFile("data/key.inf"), bytes);
  EXPECT_FALSE(fs::exists(Dir() + "/Data"));
}

TEST_F(GameSaves, FailedSafeWriteKeepsTheOldFileAndSaysWhy) {
  const char* steps[] = {"write", "flush", "sync", "close", "rename"};
  WriteFile("Data/config.sav", "old bytes");
  const std::string fresh = "new bytes, longer than the old ones";
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(steps[step - 1]);
    kit::FailSafeWriteStep(step);
    EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", fresh.data(), fresh.size()), -1);
    EXPECT_EQ(ReadFile("Data/config.sav"), "old bytes");
    EXPECT_FALSE(fs::exists(Dir() + "/Data/config.sav.tmp"));
    EXPECT_NE(ReadLog().find(std::string(steps[step - 1]) + " failed"), std::string::npos)
        << ReadLog();
  }
  // The hook fires once; the next write goes through.
  EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", fresh.data(), fresh.size()), 0);
  EXPECT_EQ(ReadFile("Data/config.sav"), fresh);
  // The folder is synced after the rename: the save is done all the same,
  // and one line says it may not be on the disk yet.
  const std::string last = "the last bytes";
  kit::FailSafeWriteStep(6);
  EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", last.data(), last.size()), 0);
  kit::FailSafeWriteStep(0);
  EXPECT_EQ(ReadFile("Data/config.sav"), last);
  EXPECT_EQ(CountLines(ReadLog(), "(" + Dir() + "/Data/config.sav), but syncing its folder failed"),
            1)
      << ReadLog();
}

TEST_F(GameSaves, SafeWriteNeverFollowsALinkPlantedAtATemporaryName) {
  WriteFile("elsewhere/victim", "not the settings");
  WriteFile("Data/config.sav", "old");
  fs::create_symlink(Dir() + "/elsewhere/victim", Dir() + "/Data/config.sav.tmp");
  const std::string bytes = "new settings";
  ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(ReadFile("elsewhere/victim"), "not the settings");
  EXPECT_FALSE(fs::is_symlink(Dir() + "/Data/config.sav"));
  EXPECT_EQ(ReadFile("Data/config.sav"), bytes);
  EXPECT_TRUE(fs::is_symlink(Dir() + "/Data/config.sav.tmp"));
}

// A link that stays within the game's folder is saved through: the save
// lands where it leads and the link stays.
TEST_F(GameSaves, SafeWriteWritesThroughALinkToItsTarget) {
  struct Case {
    const char* name;
    std::string linkTo;  // as the link holds it
    const char* target;  // what it leads to, relative to the start directory
    bool targetExists;
  };
  const Case cases[] = {
      {"absolute", Dir() + "/elsewhere/a.sav", "elsewhere/a.sav", true},
      {"relative", "../elsewhere/b.sav", "elsewhere/b.sav", true},
      {"to a file not made yet", "../elsewhere/c.sav", "elsewhere/c.sav", false},
      {"through a second link", "../elsewhere/link.sav", "elsewhere/a.sav", true},
  };
  fs::create_directories(Dir() + "/Data");
  WriteFile("elsewhere/a.sav", "old");
  WriteFile("elsewhere/b.sav", "old");
  fs::create_symlink("a.sav", Dir() + "/elsewhere/link.sav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = Dir() + "/Data/config.sav";
    fs::remove(link);
    fs::create_symlink(c.linkTo, link);
    ASSERT_EQ(fs::exists(Dir() + "/" + c.target), c.targetExists);
    const std::string bytes = std::string("saved ") + c.name;
    ASSERT_EQ(WriteGameFileSafely("Data\\config.sav", bytes.data(), bytes.size()), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), c.linkTo);
    EXPECT_EQ(ReadFile(c.target), bytes);
  }
  // Nothing is left beside the files written.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir() + "/elsewhere"), fs::directory_iterator()),
            4);
}

TEST_F(GameSaves, SafeWriteKeepsReadOnlyFilesAndTheModeOfOthers) {
  const std::string bytes = "new";
  const auto modeOf = [this](const char* file) {
    return fs::status(Dir() + "/" + file).permissions() & fs::perms::mask;
  };
  WriteFile("Data/config.sav", "old");
  fs::permissions(Dir() + "/Data/config.sav", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", bytes.data(), bytes.size()), -1);
  EXPECT_EQ(ReadFile("Data/config.sav"), "old");
  EXPECT_EQ(modeOf("Data/config.sav"), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(CountLines(ReadLog(), "read-only"), 1) << ReadLog();

  WriteFile("Data/key.inf", "old");
  // Not what a new file gets under any usual umask.
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(Dir() + "/Data/key.inf", mode);
  ASSERT_EQ(WriteGameFileSafely("Data\\key.inf", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(ReadFile("Data/key.inf"), bytes);
  EXPECT_EQ(modeOf("Data/key.inf"), mode);

  // Not a file the save may replace.
  ASSERT_EQ(mkfifo((Dir() + "/Data/pipe.sav").c_str(), 0644), 0);
  EXPECT_EQ(WriteGameFileSafely("Data\\pipe.sav", bytes.data(), bytes.size()), -1);
  EXPECT_EQ(fs::status(Dir() + "/Data/pipe.sav").type(), fs::file_type::fifo);
}

// What the save's calls that make it last were handed, in order.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

int RecordSync(int fd) {
  struct stat info {};
  fstat(fd, &info);
  Calls().push_back(S_ISDIR(info.st_mode) ? "sync folder " + std::to_string(info.st_ino)
                                          : "sync file of " + std::to_string(info.st_size));
  return fsync(fd);
}

int RecordRename(int fromFolder, const char* from, int toFolder, const char* to) {
  Calls().push_back(std::string("rename to ") + to);
  return renameat(fromFolder, from, toFolder, to);
}

// The new file reaches the disk whole before it is renamed over the old
// one, and the folder after, so that the rename lasts: the folder the file
// landed in, through a link too.
TEST_F(GameSaves, ASaveSyncsTheFileBeforeTheRenameAndTheFolderAfter) {
  WriteFile("Data/config.sav", "old");
  WriteFile("kept/key.inf", "old");
  fs::create_symlink(Dir() + "/kept/key.inf", Dir() + "/Data/key.inf");
  struct Case {
    const char* save;
    const char* landsIn;
    const char* name;
  };
  const Case cases[] = {{"Data\\config.sav", "Data", "config.sav"},
                        {"Data\\key.inf", "kept", "key.inf"}};
  kit::SaveHooks hooks;
  hooks.sync = RecordSync;
  hooks.rename = RecordRename;
  kit::SetSaveHooksForTests(hooks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    Calls().clear();
    const std::string bytes(44, 's');
    EXPECT_EQ(WriteGameFileSafely(c.save, bytes.data(), bytes.size()), 0);
    struct stat folder {};
    ASSERT_EQ(stat((Dir() + "/" + c.landsIn).c_str(), &folder), 0);
    const std::vector<std::string> expected = {"sync file of 44",
                                               std::string("rename to ") + c.name,
                                               "sync folder " + std::to_string(folder.st_ino)};
    EXPECT_EQ(Calls(), expected);
  }
  kit::SetSaveHooksForTests({});
}

// A file the save may not replace is kept, and the line names what stood in
// the way: not "read-only" for a file that went away as the save began.
TEST_F(GameSaves, AFileThatMayNotBeReplacedIsKeptWithTheCause) {
  struct Case {
    const char* name;
    int (*writeAccess)(const char* path);
    const char* said;
    const char* notSaid;
  };
  const Case cases[] = {
      {"removed as the save began",
       [](const char* path) {
         unlink(path);
         return access(path, W_OK);
       },
       "the file was removed as the save began", "read-only"},
      {"on a read-only file system",
       [](const char*) {
         errno = EROFS;
         return -1;
       },
       "its file system is read-only", "the file is read-only"},
      {"read-only to this user",
       [](const char*) {
         errno = EACCES;
         return -1;
       },
       "the file is read-only", "file system"},
  };
  const std::string bytes = "new";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::CloseLog();
    fs::remove(Dir() + "/AppLog.txt");
    WriteFile("Data/config.sav", "old");
    kit::SaveHooks hooks;
    hooks.writeAccess = c.writeAccess;
    kit::SetSaveHooksForTests(hooks);
    EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", bytes.data(), bytes.size()), -1);
    kit::SetSaveHooksForTests({});
    EXPECT_NE(ReadFile("Data/config.sav"), bytes);
    EXPECT_EQ(CountLines(ReadLog(), ""), 1) << ReadLog();
    EXPECT_EQ(CountLines(ReadLog(), c.said), 1) << ReadLog();
    EXPECT_EQ(CountLines(ReadLog(), c.notSaid), 0) << ReadLog();
  }
}

TEST_F(GameSaves, SafeWriteRefusesPathsItCannotWrite) {
  const std::string bytes = "x";
  EXPECT_EQ(WriteGameFileSafely("..\\escape.sav", bytes.data(), bytes.size()), -1);
  EXPECT_FALSE(fs::exists(fs::path(Dir()).parent_path() / "escape.sav"));
  // A file stands where the folder should be.
  WriteFile("Blocked", "file");
  EXPECT_EQ(WriteGameFileSafely("Blocked\\config.sav", bytes.data(), bytes.size()), -1);
  EXPECT_EQ(ReadFile("Blocked"), "file");
  EXPECT_NE(ReadLog().find("escape.sav"), std::string::npos);
}

}  // namespace
