// Handles for kit resources: positive integers issued from 1 upward and never
// reused during a run, so a stale handle can never name a newer resource.
// Lookup and removal are O(1); a resource load removes thousands at a time.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace kit {

template <typename T>
class HandleTable {
 public:
  int Add(std::unique_ptr<T> item) {
    if (slots_.size() >= kMaxHandles) return -1;
    slots_.push_back(std::move(item));
    return static_cast<int>(slots_.size() - 1);
  }

  T* Find(int handle) const {
    if (handle <= 0 || static_cast<size_t>(handle) >= slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(handle)].get();
  }

  // The removed item, or null when the handle names nothing.
  std::unique_ptr<T> Remove(int handle) {
    if (Find(handle) == nullptr) return nullptr;
    return std::move(slots_[static_cast<size_t>(handle)]);
  }

  // Frees every item; handles issued later still count on from the last one.
  void Clear() {
    for (auto& slot : slots_) slot.reset();
  }

  template <typename F>
  void ForEach(F&& visit) const {
    for (size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i]) visit(static_cast<int>(i), *slots_[i]);
  }

 private:
  // Slot 0 stands for the invalid handle 0 and is never filled.
  static constexpr size_t kMaxHandles = 0x7FFFFFFF;
  std::vector<std::unique_ptr<T>> slots_ = std::vector<std::unique_ptr<T>>(1);
};

}  // namespace kit
