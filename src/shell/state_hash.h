// One number for the whole game state, for the headless runner's trace: a
// replay that diverges shows it on the first frame whose hash differs.
#pragma once

#include <cstddef>
#include <cstdint>

struct AttackSpec;
struct BattleObject;
struct CharacterAttackTable;
struct DisplayConfig;
struct EffectRecord;
struct GameConfig;
struct ItemRecord;
struct ShotHitInfo;

// FNV-1a over values fed one by one, each as its little-endian bytes (floats
// by their bit pattern), so struct padding never enters the hash.
class StateHasher {
 public:
  void Add(int8_t value) { AddBits(static_cast<uint8_t>(value), 1); }
  void Add(uint8_t value) { AddBits(value, 1); }
  void Add(int16_t value) { AddBits(static_cast<uint16_t>(value), 2); }
  void Add(uint16_t value) { AddBits(value, 2); }
  void Add(int32_t value) { AddBits(static_cast<uint32_t>(value), 4); }
  void Add(uint32_t value) { AddBits(value, 4); }
  void Add(int64_t value) { AddBits(static_cast<uint64_t>(value), 8); }
  void Add(uint64_t value) { AddBits(value, 8); }
  void Add(float value);
  // Records, field by field.
  void Add(const AttackSpec& attack);
  void Add(const CharacterAttackTable& table);
  void Add(const BattleObject& object);
  void Add(const DisplayConfig& config);
  void Add(const GameConfig& config);
  void Add(const ItemRecord& item);
  void Add(const EffectRecord& effect);
  void Add(const ShotHitInfo& info);
  template <typename T, size_t N>
  void Add(const T (&values)[N]) {
    for (const T& value : values) Add(value);
  }

  uint64_t Value() const { return hash_; }

 private:
  void AddBits(uint64_t bits, int bytes);

  uint64_t hash_ = 14695981039346656037ull;
};

// Hashes every global of the game's own state, record by record and field
// by field: the handles of loaded pictures and sounds as the numbers they
// are, the tables built at load time by their values.
uint64_t HashGameState();
