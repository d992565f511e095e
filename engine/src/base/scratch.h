// Scratch<T>: a vector for the length of one call, whose storage is handed back and reused, so that a walk
// that needs a list (activation, layout) costs no allocation once it has run. Calls may nest: each takes its
// own vector.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class Scratch {
 public:
  Scratch() {
    auto& spare = Spare();
    if (!spare.empty()) {
      items_ = std::move(spare.back());
      spare.pop_back();
    }
  }
  ~Scratch() {
    items_.clear();
    Spare().push_back(std::move(items_));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  static std::vector<std::vector<T>>& Spare() {
    thread_local std::vector<std::vector<T>> spare;
    return spare;
  }
  std::vector<T> items_;
};

}  // namespace engine
