// The game state as one list: every global of the game's own code, record
// by record and field by field, walked by a sink. The hasher is one sink,
// the recorder of a frame's bytes another, the schema that names those
// bytes a third; each sees the same values in the same order.
//
// A sink has:
//   template <typename T> void Leaf(const char* name, T value);  // integers, float
//   void BeginRecord(const char* name);  void EndRecord();
//   void BeginArray(const char* name, size_t length);  void EndArray();
//   // The filled entries of a list; its length is the value of the leaf
//   // visited just before it.
//   void BeginList(const char* name, size_t capacity);  void EndList();
//   static constexpr bool kEveryElement;  // false: the first element stands for all
// Names are string literals, handed over as pointers only: a sink that
// needs no names costs nothing for them. An element of an array or list
// has no name of its own (nullptr).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename Sink>
void VisitGameState(Sink& sink);

// The type of a leaf as the schema writes it: i8 to i64, u8 to u64, f32.
template <typename T>
constexpr const char* LeafTypeName() {
  static_assert(std::is_integral_v<T> || std::is_same_v<T, float>, "a leaf is an integer or float");
  if constexpr (std::is_same_v<T, float>) return "f32";
  if constexpr (std::is_signed_v<T>) {
    if constexpr (sizeof(T) == 1) return "i8";
    if constexpr (sizeof(T) == 2) return "i16";
    if constexpr (sizeof(T) == 4) return "i32";
    if constexpr (sizeof(T) == 8) return "i64";
  } else {
    if constexpr (sizeof(T) == 1) return "u8";
    if constexpr (sizeof(T) == 2) return "u16";
    if constexpr (sizeof(T) == 4) return "u32";
    if constexpr (sizeof(T) == 8) return "u64";
  }
}

// A leaf's value as the bits fed to a sink, little-endian in the low
// sizeof(T) bytes; floats by their bit pattern.
template <typename T>
constexpr uint64_t LeafBits(T value) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<uint32_t>(value);
  } else {
    return static_cast<std::make_unsigned_t<T>>(value);
  }
}

// The structure calls for a sink that wants only the leaves.
struct LeavesOnlySink {
  void BeginRecord(const char*) {}
  void EndRecord() {}
  void BeginArray(const char*, size_t) {}
  void EndArray() {}
  void BeginList(const char*, size_t) {}
  void EndList() {}
};
