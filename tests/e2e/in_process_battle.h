// The real program in this process, run as korvanth-headless runs it: the
// headless backend, the stand-in data, the arena select's hand-off into the
// battle and one loop frame at a time, so that a test reads the game's
// records between the frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "script.h"

// Who fights where, as the arena select hands it over.
struct LineUp {
  int32_t arena = 0;
  std::vector<int16_t> characters;
  // Costume slots by player; left as they are when empty.
  std::vector<int32_t> costumes = {};
  bool cpu = false;
};

class InProcessBattle : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills the game directory's Resource folder; by default one link to the
  // stand-in data.
  virtual void PrepareData(const std::string& gameDir);

  // The arena select's hand-off into the battle scene.
  static void EnterTheBattle(const LineUp& lineUp);

  // The local date the game sees (set before SetUp); its seconds seed the
  // random numbers at every resource load.
  LocalDateTime date{2000, 1, 1, 12, 0, 0};

  // The keyboard as the script holds it on frame `frame`.
  void ParseScript(const std::string& text);
  void HoldScriptKeys(int frame) const;

 private:
  headless_runner::InputScript script_;
  std::string dir_;
  std::string previousDir_;
  bool started_ = false;
};
