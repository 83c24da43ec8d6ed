/*
 * Tests the headless runner's input script and its text formats. Parsed feeds a text to
 * InputScript::Parse, and At(frame) is checked for the keys and per-pad bits held on that frame.
 * The other tests check date, decimal and screenshot parsing against accepted and refused inputs,
 * and the fixed layout of a trace line.
 */
#include "script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using headless_runner::HeldInput;
using headless_runner::InputScript;

// Returns the script even when parsing fails, so later expectations still run after the parser's
// message is reported.
InputScript Parsed(const std::string& text) {
  InputScript script;
  std::istringstream in(text);
  std::string error;
  EXPECT_TRUE(script.Parse(in, &error)) << error;
  return script;
}

TEST(InputScriptTest, LinesHoldTheirInputsOverTheirFrames) {
  // Ranges include both ends, so "3-5" holds Z and Left on frames 3, 4 and 5. Text after # and
  // blank lines are ignored, and leading spaces are allowed. Lines that overlap add up: on frame 5
  // Z, Left, Kp8 and both pads are all held.
  const InputScript script = Parsed(
      "# warm-up\n"
      "1 Escape\n"
      "3-5 Z+Left   # attack while walking\n"
      "\n"
      "5-6 pad2:B10+pad2:Up+pad4:Right+Kp8\n"
      "  7   F5\n");
  struct Case {
    int frame;
    bool escape, z, left, kp8, f5;
    uint32_t pad2, pad4;
  };
  // Frames 2 and 8 check that nothing stays held between lines or after the last one.
  const Case cases[] = {
      {1, true, false, false, false, false, 0, 0},
      {2, false, false, false, false, false, 0, 0},
      {3, false, true, true, false, false, 0, 0},
      {5, false, true, true, true, false, PAD_BUTTON_10 | PAD_UP, PAD_RIGHT},
      {6, false, false, false, true, false, PAD_BUTTON_10 | PAD_UP, PAD_RIGHT},
      {7, false, false, false, false, true, 0, 0},
      {8, false, false, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    const HeldInput held = script.At(c.frame);
    EXPECT_EQ(held.keys[KEY_ESCAPE], c.escape) << c.frame;
    EXPECT_EQ(held.keys[KEY_Z], c.z) << c.frame;
    EXPECT_EQ(held.keys[KEY_LEFT], c.left) << c.frame;
    EXPECT_EQ(held.keys[KEY_NUMPAD8], c.kp8) << c.frame;
    EXPECT_EQ(held.keys[KEY_F5], c.f5) << c.frame;
    // Pads are numbered from 1 in the script but from 0 in padBits, so pad2 lands in padBits[1]
    // and pad4 in padBits[3].
    EXPECT_EQ(held.padBits[0], 0u) << c.frame;
    EXPECT_EQ(held.padBits[1], c.pad2) << c.frame;
    EXPECT_EQ(held.padBits[2], 0u) << c.frame;
    EXPECT_EQ(held.padBits[3], c.pad4) << c.frame;
    // The count proves that no key besides these five is held.
    EXPECT_EQ(held.keys.count(), c.escape + c.z + c.left + c.kp8 + c.f5) << c.frame;
  }
}

TEST(InputScriptTest, EveryNamedInputIsKnown) {
  // Several lines on the same frame combine into one held input.
  const InputScript script = Parsed(
      "1 Up+Down+Left+Right+Kp2+Kp4+Kp6+Kp8+Z+X+C+A+S+D+Q+W+Escape+Space+F1+F2+F5\n"
      "1 pad1:Up+pad1:Down+pad1:Left+pad1:Right+pad1:B1+pad1:B2+pad1:B3+pad1:B4+pad1:B5\n"
      "1 pad1:B6+pad1:B7+pad1:B8+pad1:B9+pad1:B10\n");
  const HeldInput held = script.At(1);
  // 4 arrows, 4 keypad keys, 10 letter keys, Escape, Space and 3 function keys make 21.
  EXPECT_EQ(held.keys.count(), 21u);
  // 4 directions plus B1 to B10 set the low 14 bits of pad 1, which gives 0x3FFF.
  EXPECT_EQ(held.padBits[0], 0x3FFFu);
}

TEST(InputScriptTest, MalformedLinesAreRefusedWithTheirNumber) {
  // The refused lines include frame 0, a reversed range, lower-case names, empty parts, pads
  // outside 1 to 4 and buttons outside 1 to 10.
  const char* bad[] = {
      "0 Z",        "5-3 Z",     "x Z",         "1-Z Z",   "1",         "1 Z X",
      "1 Enter",    "1 z",       "1 Z+",        "1 Z++X",  "1 pad5:Up", "1 pad0:Up",
      "1 pad2:B11", "1 pad2:B0", "1 pad2:Jump", "1 pad2:", "-1 Z",      "1- Z",
  };
  for (const char* line : bad) {
    InputScript script;
    std::istringstream in(std::string("1 Z\n") + line + "\n");
    std::string error;
    EXPECT_FALSE(script.Parse(in, &error)) << line;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << line << ": " << error;
  }
}

TEST(RunnerFormatsTest, DatesAreRealCalendarDaysAtFullWidth) {
  LocalDateTime date{};
  std::string problem;
  ASSERT_TRUE(headless_runner::ParseDateTime("2024-02-29 23:59:07", &date, &problem)) << problem;
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 29);
  EXPECT_EQ(date.hour, 23);
  EXPECT_EQ(date.minute, 59);
  EXPECT_EQ(date.second, 7);
  for (const char* good : {"2000-02-29 12:00:00", "1970-01-01 00:00:00", "9999-12-31 23:59:59",
                           "2023-04-30 00:00:00"}) {
    EXPECT_TRUE(headless_runner::ParseDateTime(good, &date, &problem)) << good << ": " << problem;
  }
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each problem names the bad field. 1900 and 1969 fail on the year range before the day is
  // checked, while 2100, a century year without a leap day, fails on "day". Shape errors name the
  // "YYYY" pattern.
  const Case bad[] = {
      {"2023-02-29 00:00:00", "day"},
      {"1900-02-29 00:00:00", "year"},
      {"2100-02-29 00:00:00", "day"},
      {"2024-04-31 00:00:00", "day"},
      {"2024-01-00 00:00:00", "day"},
      {"2024-13-01 00:00:00", "month"},
      {"2024-00-01 00:00:00", "month"},
      {"2024-01-01 24:00:00", "hour"},
      {"2024-01-01 00:60:00", "minute"},
      {"2024-01-01 00:00:60", "second"},
      {"1969-12-31 23:59:59", "year"},
      {"0000-01-01 00:00:00", "year"},
      {"2024-01-01", "YYYY"},
      {"2024-01-01 00:00:00x", "YYYY"},
      {"", "YYYY"},
      {"-999-01-01 00:00:00", "YYYY"},
      {"2024-1-01 00:00:00", "YYYY"},
      {"2024- 1-01 00:00:00", "YYYY"},
      {"2024-01-01T00:00:00", "YYYY"},
      {"12024-01-01 00:00:00", "YYYY"},
  };
  for (const Case& c : bad) {
    problem.clear();
    EXPECT_FALSE(headless_runner::ParseDateTime(c.text, &date, &problem)) << c.text;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
  }
}

TEST(RunnerFormatsTest, NumbersArePlainDigitsInRange) {
  long n = 0;
  // Leading zeros are accepted, and both ends of the range are inclusive.
  ASSERT_TRUE(headless_runner::ParseDecimal("0001000000000", 1, 1000000000, &n));
  EXPECT_EQ(n, 1000000000);
  for (const char* bad :
       {"", " 5", "5 ", "+5", "-5", "5x", "0", "1000000001", "99999999999999999999999"}) {
    EXPECT_FALSE(headless_runner::ParseDecimal(bad, 1, 1000000000, &n)) << bad;
  }
}

TEST(RunnerFormatsTest, ScreenshotAndTraceLine) {
  int frame = 0;
  std::string path;
  // The frame ends at the first colon, so later colons stay in the path.
  ASSERT_TRUE(headless_runner::ParseScreenshot("12:out/a:b.png", &frame, &path));
  EXPECT_EQ(frame, 12);
  EXPECT_EQ(path, "out/a:b.png");
  for (const char* bad : {"0:a.png", "a.png", "12:", ":a.png", "x:a.png"}) {
    EXPECT_FALSE(headless_runner::ParseScreenshot(bad, &frame, &path)) << bad;
  }

  // The fourth value is printed as 16 zero-padded lower-case hex digits: 0xABC becomes
  // 0000000000000abc.
  EXPECT_EQ(headless_runner::TraceLine(7, 9, -8, 0xABCull), "7 9 -8 0000000000000abc");
}

}  // namespace
