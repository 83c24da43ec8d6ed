// The stand-in dialogue scripts read through the game's own reader: every
// one reaches its end mark, draws only characters the glyph sheets hold,
// and together they use every command.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/dialogue_script.h"
#include "battle/story_fixture.h"
#include "core/battle_objects.h"
#include "core/glyph_text.h"
#include "core/selection_state.h"
#include "core/story_state.h"

namespace {

class StandinScripts : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    UseStandinData();
    g_PlayerCount = 3;
  }
};

TEST_F(StandinScripts, EveryScriptPlaysToItsEndMarkWithDrawableText) {
  std::set<uint8_t> commands;
  bool wrapped = false;
  std::vector<int32_t> scripts = {DIALOGUE_SCRIPT_LOST_FIRST_STAGE};
  for (int32_t n = 0; n <= 16; ++n) scripts.push_back(n);
  for (const int32_t script : scripts) {
    SCOPED_TRACE(script);
    ForgetScripts();
    LoadDialogueScript(script);
    ASSERT_NE(g_ScriptText[0], 0) << "no script";
    for (int32_t i = 0; g_ScriptText[i] != 0; ++i) {
      if (std::string("~\\#M>!$_").find(static_cast<char>(g_ScriptText[i])) != std::string::npos) {
        commands.insert(g_ScriptText[i]);
      }
      if (g_ScriptText[i] >= 0x81) ++i;
    }
    int32_t pages = 0;
    while (g_ScriptText[g_ScriptCursor] != '_') {
      ASSERT_NE(g_ScriptText[g_ScriptCursor], 0) << "the script has no end mark";
      ASSERT_LT(++pages, 50);
      ParseDialoguePage(script);
      for (int32_t line = 0; line < DIALOGUE_LINES; ++line) {
        for (int32_t column = 0; column < DIALOGUE_COLUMNS; ++column) {
          const int32_t code = g_DialoguePage[column][line];
          if (code == 0) break;
          int32_t sheet = 0, x = 0, y = 0;
          EXPECT_TRUE(FindGlyph(code, &sheet, &x, &y)) << std::hex << code;
        }
      }
      wrapped = wrapped || g_DialoguePage[DIALOGUE_COLUMNS - 1][0] != 0;
    }
    EXPECT_GT(pages, 1);
    // Read in text mode: CR LF as LF, nothing from the end-of-file mark on.
    EXPECT_STREQ(reinterpret_cast<const char*>(&g_ScriptText[g_ScriptCursor]), "_\n");
  }
  EXPECT_EQ(commands.size(), 8u);
  EXPECT_TRUE(wrapped) << "no line fills all 24 columns";
}

}  // namespace
