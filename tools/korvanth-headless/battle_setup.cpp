/*
 * Parses the --battle text into a BattleSetup. ParseBattleSetup resets the setup, splits the text
 * on whitespace and feeds each KEY=VALUE token to a Parser. The Parser rejects duplicate keys,
 * parses the three single-value keys at once and keeps list values aside. Finish then checks the
 * required keys and parses the lists against the player count.
 */
#include "battle_setup.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace headless_runner {

namespace {

using SlotValues = int32_t[kBattleSlots];

// Where each list key lands; a pointer to the array member of the setup.
struct ListTarget {
  const char* name;
  int32_t min;
  int32_t max;
  // This is a member pointer to the array, so the one List routine can write any of the six
  // arrays.
  SlotValues BattleSetup::*values;
};

constexpr ListTarget kLists[] = {
    {"chars", 0, 10, &BattleSetup::characters}, {"costumes", 0, 3, &BattleSetup::costumes},
    {"cpu", 0, 1, &BattleSetup::cpu},           {"teams", 0, 1, &BattleSetup::teams},
    {"stock", 0, 2, &BattleSetup::spellStock},  {"power", 0, 4, &BattleSetup::power},
};

bool ParseInteger(const std::string& text, int32_t min, int32_t max, int32_t* out) {
  // Only digits are accepted, at most nine of them, so strtol never overflows and never takes a
  // sign or spaces. For example, "-1" and "0010000000" are both refused before the range check.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < min || value > max) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ',')) items.push_back(item);
  // getline yields no item after a trailing comma, so one is added here. "1,2," then gives three
  // items, the last one empty, and the empty item fails ParseInteger instead of passing as two
  // values.
  if (!text.empty() && text.back() == ',') items.push_back("");
  return items;
}

std::string Range(int32_t min, int32_t max) {
  return std::to_string(min) + " to " + std::to_string(max);
}

class Parser {
 public:
  Parser(BattleSetup* out, std::string* error) : out_(out), error_(error) {}

  bool Pair(const std::string& pair) {
    const size_t equals = pair.find('=');
    if (equals == std::string::npos) return Fail("'" + pair + "' is not KEY=VALUE");
    const std::string key = pair.substr(0, equals);
    const std::string value = pair.substr(equals + 1);
    if (!seen_.insert(key).second) return Fail(key + " is given twice");
    if (key == "players") return Single(key, value, 2, 4, &out_->players);
    if (key == "arena") return Single(key, value, 0, 7, &out_->arena);
    if (key == "team") return Single(key, value, 0, 1, &out_->teamMode);
    for (const ListTarget& list : kLists) {
      if (key == list.name) {
        lists_.push_back({&list, value});
        return true;
      }
    }
    return Fail("unknown key " + key);
  }

  // The lists need the player count, which may come after them.
  bool Finish() {
    for (const char* required : {"players", "chars", "arena"}) {
      if (seen_.count(required) == 0) return Fail(std::string(required) + " is required");
    }
    for (const auto& [list, text] : lists_) {
      if (!List(*list, text)) return false;
    }
    if (out_->teamMode == 1 && !BothTeamsTaken()) {
      return Fail("team=1 needs both teams among the players' teams=");
    }
    return true;
  }

 private:
  bool Fail(const std::string& message) {
    *error_ = "--battle: " + message;
    return false;
  }

  bool Single(const std::string& key, const std::string& text, int32_t min, int32_t max,
              int32_t* out) {
    if (ParseInteger(text, min, max, out)) return true;
    return Fail(key + " must be " + Range(min, max) + ", not '" + text + "'");
  }

  bool List(const ListTarget& list, const std::string& text) {
    const std::vector<std::string> items = SplitList(text);
    const std::string need = std::string(list.name) + " needs " + std::to_string(out_->players) +
                             " values from " + Range(list.min, list.max);
    // The item count must equal players. "chars=1,2,3" with players=2 fails, and slots beyond
    // players keep their defaults.
    if (static_cast<int32_t>(items.size()) != out_->players) return Fail(need);
    SlotValues& values = out_->*list.values;
    for (int32_t s = 0; s < out_->players; ++s) {
      if (!ParseInteger(items[s], list.min, list.max, &values[s])) {
        return Fail(need + ", not '" + text + "'");
      }
    }
    return true;
  }

  bool BothTeamsTaken() const {
    bool taken[2] = {false, false};
    // List has already limited each teams entry to 0 or 1, so indexing taken stays in range. If
    // teams= is not given, every entry is 0, so team=1 alone fails.
    for (int32_t s = 0; s < out_->players; ++s) taken[out_->teams[s]] = true;
    return taken[0] && taken[1];
  }

  BattleSetup* out_;
  std::string* error_;
  std::set<std::string> seen_;
  std::vector<std::pair<const ListTarget*, std::string>> lists_;
};

}  // namespace

bool ParseBattleSetup(const std::string& text, BattleSetup* out, std::string* error) {
  *out = BattleSetup{};
  Parser parser(out, error);
  std::istringstream in(text);
  // Tokens split on any whitespace, so a value cannot contain spaces. An empty text goes straight
  // to Finish, which fails because players is required.
  for (std::string pair; in >> pair;) {
    if (!parser.Pair(pair)) return false;
  }
  return parser.Finish();
}

}  // namespace headless_runner
