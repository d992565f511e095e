#include "gameplay/live_ball_list.h"

#include "gameplay/ball.h"

const LiveBallList::value_type& LiveBallList::operator[](size_t i) const {
  if (holes_ > 0 || head_ > 0) Compact();
  return slots_[i];
}

size_t LiveBallList::Find(const 小球* ball) const {
  if (!ball) return kNone;
  const LiveBallSlot& slot = ball->liveSlot_;
  if (slot.list == this && slot.index < slots_.size() && slots_[slot.index].Get() == ball) return slot.index;
  // A ball that no list holds is not here.
  if (slot.lists == 0) return kNone;
  // The ball names another list (or this one's storage from before): only a search can tell.
  for (size_t i = head_; i < slots_.size(); ++i) {
    if (slots_[i].Get() == ball) {
      const_cast<小球*>(ball)->liveSlot_.list = this;
      const_cast<小球*>(ball)->liveSlot_.index = i;
      return i;
    }
  }
  return kNone;
}

bool LiveBallList::Add(小球* ball) {
  if (!ball || Find(ball) != kNone) return false;
  ball->liveSlot_.list = this;
  ball->liveSlot_.index = slots_.size();
  ++ball->liveSlot_.lists;
  slots_.emplace_back(ball);
  ++count_;
  return true;
}

bool LiveBallList::Remove(const 小球* ball) {
  const size_t i = Find(ball);
  if (i == kNone) return false;
  RemoveAt(i);
  return true;
}

void LiveBallList::RemoveAt(size_t i) {
  if (小球* ball = slots_[i].Get()) Forget(*ball);
  slots_[i].Reset();
  if (--count_ == 0) {
    clear();
    return;
  }
  // A ball is still listed, so the walks below stop at it. front() and back() stay listed balls.
  if (i == slots_.size() - 1) {
    slots_.pop_back();
    while (!slots_.back().WasSet()) {
      slots_.pop_back();
      --holes_;
    }
  } else if (i == head_) {
    ++head_;
    while (!slots_[head_].WasSet()) {
      ++head_;
      --holes_;
    }
  } else {
    ++holes_;
  }
  // Holes are closed once they outnumber the balls, so each removal pays for its own share.
  if (holes_ + head_ > 32 && holes_ + head_ > count_) Compact();
}

void LiveBallList::Compact() const {
  size_t w = 0;
  for (size_t r = head_; r < slots_.size(); ++r) {
    if (!slots_[r].WasSet()) continue;
    if (w != r) slots_[w] = std::move(slots_[r]);
    if (小球* ball = slots_[w].Get(); ball && ball->liveSlot_.list == this) ball->liveSlot_.index = w;
    ++w;
  }
  slots_.resize(w);
  head_ = 0;
  holes_ = 0;
}

LiveBallList::~LiveBallList() {
  clear();
}

void LiveBallList::Forget(小球& ball) const {
  LiveBallSlot& slot = ball.liveSlot_;
  if (slot.lists > 0) --slot.lists;
  if (slot.list == this) slot.list = nullptr;
}

void LiveBallList::clear() {
  for (const value_type& h : slots_) {
    if (小球* ball = h.Get()) Forget(*ball);
  }
  slots_.clear();
  head_ = 0;
  holes_ = 0;
  count_ = 0;
}
