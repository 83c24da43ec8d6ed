/*
 * Parses the headless runner's text inputs and formats its trace lines. InputScript::Parse splits
 * each script line into a frame range and a '+'-joined list of names. ParseInputName turns each
 * name, keyboard or padN:WHAT, into bits of one HeldInput. At later ORs together every line
 * covering a frame. ParseDecimal is the shared number reader for ranges, screenshot frames and pad
 * buttons, while ParseDateTime checks the fixed character shape before reading fields by position.
 */
#include "script.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

namespace headless_runner {

namespace {

struct KeyName {
  const char* name;
  int code;
};

// Matching is exact and case-sensitive, so "up" is an unknown input.
constexpr KeyName kKeyNames[] = {
    {"Up", KEY_UP},         {"Down", KEY_DOWN},   {"Left", KEY_LEFT},   {"Right", KEY_RIGHT},
    {"Kp2", KEY_NUMPAD2},   {"Kp4", KEY_NUMPAD4}, {"Kp6", KEY_NUMPAD6}, {"Kp8", KEY_NUMPAD8},
    {"Z", KEY_Z},           {"X", KEY_X},         {"C", KEY_C},         {"A", KEY_A},
    {"S", KEY_S},           {"D", KEY_D},         {"Q", KEY_Q},         {"W", KEY_W},
    {"Escape", KEY_ESCAPE}, {"Space", KEY_SPACE}, {"F1", KEY_F1},       {"F2", KEY_F2},
    {"F5", KEY_F5},
};

// Only the directions; padN:B1 upward is parsed as a number in ParsePadInput.
constexpr KeyName kPadDirections[] = {
    {"Up", PAD_UP}, {"Down", PAD_DOWN}, {"Left", PAD_LEFT}, {"Right", PAD_RIGHT}};

// The date's fields are fixed-width digits; the rest is its punctuation.
constexpr char kDateShape[] = "dddd-dd-dd dd:dd:dd";

bool FitsDateShape(const std::string& text) {
  // Minus one drops the terminator, so exactly 19 characters are required.
  if (text.size() != sizeof kDateShape - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' slot needs a digit and any other slot needs that exact character, so "2024/01/02
    // 00:00:00" fails at index 4.
    if (kDateShape[i] == 'd' ? !digit : text[i] != kDateShape[i]) return false;
  }
  return true;
}

int32_t DigitsAt(const std::string& text, size_t at, size_t width) {
  int32_t value = 0;
  // Relies on FitsDateShape having passed, so every character read is a digit; "2024" at 0 with
  // width 4 gives 2024.
  for (size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Month must already be 1 to 12, since it indexes kDays directly.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

struct DateField {
  const char* name;
  int32_t value;
  int32_t min;
  int32_t max;
};

bool ParsePadInput(const std::string& name, HeldInput* input) {
  // "padN:WHAT"
  if (name.size() < 6 || name.compare(0, 3, "pad") != 0 || name[4] != ':') return false;
  // '1' maps to pad 0, so "pad0" or a non-digit gives an index outside 0 to 3 and is rejected.
  const int pad = name[3] - '1';
  if (pad < 0 || pad >= kScriptJoypads) return false;
  const std::string what = name.substr(5);
  for (const KeyName& direction : kPadDirections) {
    if (what == direction.name) {
      input->padBits[pad] |= direction.code;
      return true;
    }
  }
  long button = 0;
  // Buttons are 1-based: "B3" sets PAD_BUTTON_1 << 2.
  if (what[0] != 'B' || !ParseDecimal(what.substr(1), 1, PAD_BUTTON_COUNT, &button)) return false;
  input->padBits[pad] |= PAD_BUTTON_1 << (button - 1);
  return true;
}

bool ParseInputName(const std::string& name, HeldInput* input) {
  for (const KeyName& key : kKeyNames) {
    if (name == key.name) {
      input->keys.set(key.code);
      return true;
    }
  }
  return ParsePadInput(name, input);
}

bool ParseRange(const std::string& text, int* first, int* last) {
  const size_t dash = text.find('-');
  long a = 0;
  long b = 0;
  if (dash == std::string::npos) {
    if (!ParseDecimal(text, 1, INT32_MAX, &a)) return false;
    b = a;
  } else if (!ParseDecimal(text.substr(0, dash), 1, INT32_MAX, &a) ||
             !ParseDecimal(text.substr(dash + 1), a, INT32_MAX, &b)) {
    return false;
  }
  *first = static_cast<int>(a);
  *last = static_cast<int>(b);
  return true;
}

bool ParseInputs(const std::string& text, HeldInput* input, std::string* bad) {
  std::stringstream names(text);
  std::string name;
  // "Z++X" yields an empty piece, which no name matches, so it is reported as the bad input.
  while (std::getline(names, name, '+')) {
    if (!ParseInputName(name, input)) {
      *bad = name;
      return false;
    }
  }
  // getline gives no empty piece after a trailing '+', so "Z+" needs this check.
  if (text.empty() || text.back() == '+') {
    *bad = text;
    return false;
  }
  return true;
}

}  // namespace

bool InputScript::Parse(std::istream& in, std::string* error) {
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    text = text.substr(0, text.find('#'));
    std::istringstream fields(text);
    std::string range;
    std::string inputs;
    std::string extra;
    // Blank and comment-only lines are skipped but still counted, so error line numbers match the
    // file.
    if (!(fields >> range)) continue;
    Line line{};
    std::string bad;
    if (!(fields >> inputs) || (fields >> extra)) {
      *error = "line " + std::to_string(number) + ": expected FIRST[-LAST] KEY[+KEY...]";
      return false;
    }
    if (!ParseRange(range, &line.first, &line.last)) {
      *error = "line " + std::to_string(number) + ": bad frame range \"" + range + "\"";
      return false;
    }
    if (!ParseInputs(inputs, &line.input, &bad)) {
      *error = "line " + std::to_string(number) + ": unknown input \"" + bad + "\"";
      return false;
    }
    lines_.push_back(line);
  }
  return true;
}

HeldInput InputScript::At(int frame) const {
  HeldInput held;
  for (const Line& line : lines_) {
    if (frame < line.first || frame > line.last) continue;
    held.keys |= line.input.keys;
    for (int pad = 0; pad < kScriptJoypads; ++pad) held.padBits[pad] |= line.input.padBits[pad];
  }
  return held;
}

bool ParseDecimal(const std::string& text, long min, long max, long* out) {
  if (text.empty()) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // Checked before multiplying: with max 12, value 1 and digit 3 give (12-3)/10 = 0, so 13 is
    // refused; digit 2 gives 1, so 12 passes.
    if (value > (max - digit) / 10) return false;  // past max, before it can overflow
    value = value * 10 + digit;
  }
  if (value < min || value > max) return false;
  *out = value;
  return true;
}

bool ParseDateTime(const std::string& text, LocalDateTime* out, std::string* problem) {
  if (!FitsDateShape(text)) {
    *problem = "needs \"YYYY-MM-DD hh:mm:ss\", every field all digits";
    return false;
  }
  const LocalDateTime d{DigitsAt(text, 0, 4),  DigitsAt(text, 5, 2),  DigitsAt(text, 8, 2),
                        DigitsAt(text, 11, 2), DigitsAt(text, 14, 2), DigitsAt(text, 17, 2)};
  // A bad month gets 31 as the day limit only so kDays is not indexed; the month entry, earlier in
  // the list, reports it first.
  const bool realMonth = d.month >= 1 && d.month <= 12;
  const DateField fields[] = {
      {"year", d.year, kFirstYear, kLastYear},
      {"month", d.month, 1, 12},
      {"day", d.day, 1, realMonth ? DaysInMonth(d.year, d.month) : 31},
      {"hour", d.hour, 0, 23},
      {"minute", d.minute, 0, 59},
      {"second", d.second, 0, 59},
  };
  // The first failing field is reported, e.g. "2023-02-29 10:00:00" gives "the day must be 1 to
  // 28".
  for (const DateField& field : fields) {
    if (field.value < field.min || field.value > field.max) {
      *problem = "the " + std::string(field.name) + " must be " + std::to_string(field.min) +
                 " to " + std::to_string(field.max);
      return false;
    }
  }
  *out = d;
  return true;
}

bool ParseScreenshot(const std::string& text, int* frame, std::string* path) {
  const size_t colon = text.find(':');
  long number = 0;
  // Splits at the first colon, so the path may hold more colons; an empty path or frame 0 is
  // refused.
  if (colon == std::string::npos || colon + 1 == text.size() ||
      !ParseDecimal(text.substr(0, colon), 1, INT32_MAX, &number)) {
    return false;
  }
  *frame = static_cast<int>(number);
  *path = text.substr(colon + 1);
  return true;
}

std::string TraceLine(int frame, int32_t sceneId, int32_t sceneClock, uint64_t hash) {
  char line[96];
  std::snprintf(line, sizeof line, "%d %" PRId32 " %" PRId32 " %016" PRIx64, frame, sceneId,
                sceneClock, hash);
  return line;
}

}  // namespace headless_runner
