// Saves through links. The game's folder is game/, and outside/ and game2/
// (a sibling whose name begins with the game folder's) hold the player's own
// files. Outside the game's folder a save writes only a file of its own
// name, wherever the links lead; nothing else there is made, replaced or
// removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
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

class SaveLinks : public testsupport::HeadlessKit {
 protected:
  void TearDown() override {
    kit::SetSaveHooksForTests({});
    HeadlessKit::TearDown();
  }

  // A fresh game/, outside/ and game2/, the game's folder game/, its log a
  // new one.
  void StartOver() {
    for (const char* folder : {"game", "outside", "game2"}) fs::remove_all(Dir() + "/" + folder);
    fs::create_directories(Dir() + "/game");
    kit::SetStartDirectory(Dir() + "/game");
  }

  void Link(const std::string& where, const std::string& text) const {
    fs::create_directories(fs::path(Dir() + "/" + where).parent_path());
    fs::create_symlink(text, Dir() + "/" + where);
  }

  // Everything outside the game's folder as it stands: each entry's inode,
  // type and bytes (a link's text), so that a file replaced by another of
  // the same bytes shows too.
  std::map<std::string, std::string> Outside() const {
    std::map<std::string, std::string> entries;
    for (const char* folder : {"outside", "game2"}) {
      if (!fs::exists(Dir() + "/" + folder)) continue;
      for (const fs::directory_entry& entry :
           fs::recursive_directory_iterator(Dir() + "/" + folder)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        const std::string relative = entry.path().lexically_relative(Dir()).string();
        const std::string bytes = S_ISLNK(info.st_mode)   ? fs::read_symlink(entry.path()).string()
                                  : S_ISREG(info.st_mode) ? ReadFile(relative)
                                                          : std::string();
        entries[relative] =
            std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " " + bytes;
      }
    }
    return entries;
  }
};

TEST_F(SaveLinks, OutsideTheGameFolderASaveWritesOnlyAFileOfItsOwnName) {
  struct Case {
    const char* name;
    std::string save;
    std::vector<std::pair<std::string, std::string>> files;  // under Dir(), with their bytes
    std::vector<std::pair<std::string, std::string>> links;  // where (under Dir()), holding what
    std::string lands;  // where the saved bytes are found after; empty when nothing is saved
    std::string said;   // what the one log line says; empty when there is none
  };
  const std::string game = Dir() + "/game/", out = Dir() + "/outside/";
  const std::string config = "Data\\config.sav", keys = "Data\\key.inf";
  const std::string link = "game/Data/config.sav";
  const std::string shortFile(20, 'k'), settingsSize(44, 'k');
  const auto another = [](const std::string& path, const char* then) {
    return "a link to " + path + ", outside the game's folder and of another name, " + then;
  };
  const char* leftAsItIs = "which is left as it is";
  const Case cases[] = {
      // Data kept elsewhere: on another disk, beside read-only game media.
      {"Data a link to an empty folder",
       config,
       {{"outside/Data/", ""}},
       {{"game/Data", out + "Data"}},
       "outside/Data/config.sav",
       ""},
      {"the keys in it too",
       keys,
       {{"outside/Data/", ""}},
       {{"game/Data", out + "Data"}},
       "outside/Data/key.inf",
       ""},
      {"Data a link to a folder with a short config.sav",
       config,
       {{"outside/Data/config.sav", shortFile}},
       {{"game/Data", out + "Data"}},
       "outside/Data/config.sav",
       ""},
      {"Data a link to a folder with a file of another name",
       config,
       {{"outside/Data/notes", settingsSize}},
       {{"game/Data", out + "Data"}},
       "outside/Data/config.sav",
       ""},
      {"a link of the settings name there to a file of another name",
       config,
       {},
       {{"game/Data", out + "Data"}, {"outside/Data/config.sav", out + "victim"}},
       "",
       "it is a link to " + out + "victim, outside the game's folder and of another name, " +
           "and stands in " + out + "Data, outside the game's folder"},
      {"Data a link that leads nowhere",
       config,
       {},
       {{"game/Data", out + "missing"}},
       "",
       "cannot make its folder: " + game + "Data is a link to " + out +
           "missing, where no folder is"},
      {"a folder made through Data",
       "Data\\Sub\\config.sav",
       {{"outside/Data/", ""}},
       {{"game/Data", out + "Data"}},
       "",
       "cannot make its folder: it would be made in " + out + "Data, outside the game's folder"},
      // Settings kept in a folder of dotfiles, linked one by one.
      {"to a settings file not made yet",
       config,
       {{"outside/dot/", ""}},
       {{link, out + "dot/config.sav"}},
       "outside/dot/config.sav",
       ""},
      {"to a short settings file",
       config,
       {{"outside/dot/config.sav", shortFile}},
       {{link, out + "dot/config.sav"}},
       "outside/dot/config.sav",
       ""},
      {"to a settings file of the size saved",
       config,
       {{"outside/dot/config.sav", settingsSize}},
       {{link, out + "dot/config.sav"}},
       "outside/dot/config.sav",
       ""},
      {"to the settings name in upper case",
       config,
       {{"outside/dot/CONFIG.SAV", shortFile}},
       {{link, out + "dot/CONFIG.SAV"}},
       "outside/dot/CONFIG.SAV",
       ""},
      {"to the settings name through a link of another name",
       config,
       {{"outside/dot/config.sav", shortFile}},
       {{"outside/hop", out + "dot/config.sav"}, {link, out + "hop"}},
       "outside/dot/config.sav",
       ""},
      // Planted to reach the player's files: the size decides nothing.
      {"to a file of another name of config.sav's size",
       config,
       {},
       {{link, out + "victim"}},
       link,
       another(out + "victim", leftAsItIs)},
      {"to a file of another name of key.inf's size",
       keys,
       {},
       {{"game/Data/key.inf", out + "keys"}},
       "game/Data/key.inf",
       another(out + "keys", leftAsItIs)},
      {"through the settings name on to another",
       config,
       {{"outside/dot/", ""}},
       {{"outside/dot/config.sav", out + "victim"}, {link, out + "dot/config.sav"}},
       link,
       another(out + "victim", leftAsItIs)},
      {"into a sibling named like the game's folder",
       config,
       {{"game2/victim", settingsSize}},
       {{link, Dir() + "/game2/victim"}},
       link,
       another(Dir() + "/game2/victim", leftAsItIs)},
      {"leaving through a second link",
       config,
       {},
       {{"game/Data/hop", "../../outside/victim"}, {link, "hop"}},
       link,
       another(out + "victim", leftAsItIs)},
      {"out of the game's folder by ..",
       config,
       {},
       {{link, game + "Data/../../outside/victim"}},
       link,
       another(out + "victim", leftAsItIs)},
      // Lexically Data/outside/victim: the .. goes up from where sub/ leads.
      {"out by .. behind a folder link",
       config,
       {},
       {{"game/Data/sub", out}, {link, "sub/../outside/victim"}},
       link,
       another(out + "victim", leftAsItIs)},
      {"to a name of another kind not made yet outside",
       config,
       {},
       {{link, out + "new.sav"}},
       link,
       another(out + "new.sav", "where no file is made")},
      {"into a missing folder",
       config,
       {},
       {{link, "missing/new.sav"}},
       link,
       "a link to missing/new.sav, which leads nowhere"},
      {"round in a loop",
       config,
       {},
       {{"game/Data/loop.sav", "config.sav"}, {link, "loop.sav"}},
       link,
       "a link to loop.sav, which leads nowhere"},
      // Inside the game's folder links are followed, whatever the name.
      {"to a file inside",
       config,
       {{"game/Data/real.sav", "old"}},
       {{link, "real.sav"}},
       "game/Data/real.sav",
       ""},
      {"to a file not made yet inside", config, {}, {{link, "new.sav"}}, "game/Data/new.sav", ""},
      {"leaving and coming back",
       config,
       {{"game/Data/real.sav", "old"}},
       {{"outside/hop", game + "Data/real.sav"}, {link, out + "hop"}},
       "game/Data/real.sav",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartOver();
    WriteFile("outside/victim", std::string(44, 'p'));
    WriteFile("outside/keys", std::string(80, 'p'));
    for (const auto& [where, bytes] : c.files) {
      if (where.back() == '/')
        fs::create_directories(Dir() + "/" + where);
      else
        WriteFile(where, bytes);
    }
    for (const auto& [where, text] : c.links) Link(where, text);
    std::map<std::string, std::string> before = Outside();

    const std::string saved(c.save == keys ? 80 : 44, 's');
    EXPECT_EQ(WriteGameFileSafely(c.save.c_str(), saved.data(), saved.size()),
              c.lands.empty() ? -1 : 0);
    if (!c.lands.empty()) {
      EXPECT_EQ(ReadFile(c.lands), saved);
      EXPECT_FALSE(fs::is_symlink(Dir() + "/" + c.lands));
    }
    std::map<std::string, std::string> after = Outside();
    after.erase(c.lands);
    before.erase(c.lands);
    EXPECT_EQ(after, before);
    // Each link stays, but the one a save replaced by its file.
    const bool replaced = !c.lands.empty() && !c.said.empty();
    for (const auto& [where, text] : c.links) {
      if (replaced && where == c.lands) continue;
      EXPECT_EQ(fs::read_symlink(Dir() + "/" + where), text) << where;
    }
    EXPECT_FALSE(fs::exists(game + "Data/missing"));
    const std::string log = ReadFile("game/AppLog.txt");
    const int lines = c.said.empty() ? 0 : 1;
    EXPECT_EQ(CountLines(log, ""), lines) << log;
    EXPECT_EQ(CountLines(log, c.said), lines) << log;
    EXPECT_EQ(CountLines(log, "the link is replaced by the saved file"), replaced ? 1 : 0) << log;
  }
}

// The clean-up of ended saves removes what it listed from the folder it
// listed, even when a link takes that folder's place in between: the same
// names where the link leads stay. At start-up as before a save.
TEST_F(SaveLinks, TheCleanUpRemovesOnlyFromTheFolderItListed) {
  const std::string temp = "config.sav.tmp-" + std::to_string(testsupport::EndedProcessId()) + "-";
  const std::string saved(44, 's');
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "at start-up" : "before a save");
    StartOver();
    WriteFile("game/Data/" + temp + "1", "half a save");
    WriteFile("game/Data/" + temp + "2", "half a save");
    WriteFile("outside/" + temp + "1", "the player's own file");
    fs::create_directories(Dir() + "/outside/" + temp + "2");
    const std::map<std::string, std::string> before = Outside();
    int swaps = 0;
    kit::SaveHooks hooks;
    hooks.beforeRemoving = [&] {
      if (swaps++ > 0) return;
      fs::rename(Dir() + "/game/Data", Dir() + "/game/Listed");
      fs::create_symlink(Dir() + "/outside", Dir() + "/game/Data");
    };
    kit::SetSaveHooksForTests(hooks);
    if (atStart)
      RemoveUnfinishedSaves("Data\\config.sav");
    else
      EXPECT_EQ(WriteGameFileSafely("Data\\config.sav", saved.data(), saved.size()), 0);
    kit::SetSaveHooksForTests({});
    EXPECT_EQ(swaps, 1);
    EXPECT_FALSE(fs::exists(Dir() + "/game/Listed/" + temp + "1"));
    EXPECT_FALSE(fs::exists(Dir() + "/game/Listed/" + temp + "2"));
    EXPECT_EQ(Outside(), before);
    EXPECT_EQ(ReadFile("game/Listed/config.sav"), atStart ? "" : saved);
  }
}

}  // namespace
