// The headless runner's text inputs: the input script, the local date and
// the screenshot requests.
#pragma once

#include <bitset>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace headless_runner {

constexpr int kScriptJoypads = 4;

// What is held during one frame: keyboard keys by kit key code, and the
// PAD_* bits of joypads 1-4.
struct HeldInput {
  std::bitset<KEY_CODE_COUNT> keys;
  uint32_t padBits[kScriptJoypads] = {};
};

// Lines of "FIRST[-LAST] KEY[+KEY...]": the keys are held on frames FIRST to
// LAST (counted from 1); '#' starts a comment. Keyboard keys: Up Down Left
// Right Kp2 Kp4 Kp6 Kp8 Z X C A S D Q W Escape Space F1 F2 F5; joypad
// inputs: padN:Up, padN:Down, padN:Left, padN:Right, padN:B1 .. padN:B10
// for N = 1..4.
class InputScript {
 public:
  // False, with a message naming the line, when the script is malformed.
  bool Parse(std::istream& in, std::string* error);
  // Everything held on this frame: the union of the lines that cover it.
  HeldInput At(int frame) const;

 private:
  struct Line {
    int first;
    int last;
    HeldInput input;
  };
  std::vector<Line> lines_;
};

// Plain decimal digits, no sign or space, for a value from min to max.
bool ParseDecimal(const std::string& text, long min, long max, long* out);

// The years a date may have: four digits, and none before the system clock
// could report it.
constexpr int32_t kFirstYear = 1970;
constexpr int32_t kLastYear = 9999;

// "YYYY-MM-DD hh:mm:ss", every field all digits at its full width, naming a
// day the calendar has (leap years included) from kFirstYear to kLastYear.
// False, with *problem saying what is wrong, for anything else.
bool ParseDateTime(const std::string& text, LocalDateTime* out, std::string* problem);

// "FRAME:FILE.png" with FRAME >= 1.
bool ParseScreenshot(const std::string& text, int* frame, std::string* path);

// One trace line: "frame scene_id scene_clock state_hash", the hash as 16
// hexadecimal digits.
std::string TraceLine(int frame, int32_t sceneId, int32_t sceneClock, uint64_t hash);

}  // namespace headless_runner
