// LiveBallList: the turret's balls alive now, in the order they were listed. Reads like a vector of handles
// (size, iteration, front, back, indexing); listing, the membership test and removal take constant time, so
// that a volley's end, where every ball leaves at once, costs what its balls cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/scene/object.h"

class 小球;

/// Where a ball sits in a list: kept by the ball, checked against the list before it is trusted.
struct LiveBallSlot {
  const void* list = nullptr;
  size_t index = 0;
  /// How many lists hold the ball: at 0 no search is needed to know it is in none.
  uint32_t lists = 0;
};

class LiveBallList {
 public:
  using value_type = engine::Handle<小球>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = LiveBallList::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return (*slots_)[i_]; }
    pointer operator->() const { return &(*slots_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    friend class LiveBallList;
    const_iterator(const std::vector<value_type>* slots, size_t i) : slots_(slots), i_(i) { Skip(); }
    // Emptied slots are holes left by removals; a listed ball whose object is gone still counts.
    void Skip() {
      while (i_ < slots_->size() && !(*slots_)[i_].WasSet()) ++i_;
    }
    const std::vector<value_type>* slots_ = nullptr;
    size_t i_ = 0;
  };
  using iterator = const_iterator;

  LiveBallList() = default;
  ~LiveBallList();
  // Balls remember their slot in one list; a copy would leave them pointing at the original.
  LiveBallList(const LiveBallList&) = delete;
  LiveBallList& operator=(const LiveBallList&) = delete;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const_iterator begin() const { return {&slots_, head_}; }
  const_iterator end() const { return {&slots_, slots_.size()}; }
  const value_type& front() const { return slots_[head_]; }
  const value_type& back() const { return slots_.back(); }
  /// The i-th listed ball; closes the holes of earlier removals first.
  const value_type& operator[](size_t i) const;

  bool Contains(const 小球* ball) const { return Find(ball) != kNone; }
  /// Appends the ball unless it is listed already; true when it was appended.
  bool Add(小球* ball);
  /// Takes the ball out, keeping the order of the others; false when it was not listed.
  bool Remove(const 小球* ball);
  /// Takes out every listed handle the predicate holds for; returns how many.
  template <class Pred>
  size_t RemoveIf(Pred pred) {
    size_t removed = 0;
    for (size_t i = head_; i < slots_.size(); ++i) {
      if (slots_[i].WasSet() && pred(slots_[i])) {
        RemoveAt(i);
        ++removed;
      }
    }
    return removed;
  }
  void clear();

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t Find(const 小球* ball) const;
  void RemoveAt(size_t i);
  void Compact() const;
  // The ball leaves this list: its count of lists falls, and its slot no longer names this one.
  void Forget(小球& ball) const;

  mutable std::vector<value_type> slots_;
  mutable size_t head_ = 0;   // the first slot that may hold a ball
  mutable size_t holes_ = 0;  // emptied slots between head_ and the end
  size_t count_ = 0;
};
