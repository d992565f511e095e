// The base of scene objects and components, and weak handles that tell whether their target still lives.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace engine {

/// Shared between an object and the handles to it; cleared when the object is removed.
struct LifeToken {
  bool alive = true;
};

/// Anything the scene owns: a scene object or a component. Alive from creation until the end of the frame
/// in which it was destroyed.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// True until the object has been removed at the end of a frame.
  bool IsAlive() const { return life_->alive; }
  /// True once Destroy has been called; the object stays alive until the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

  /// Objects come from the scene's slabs: those made together lie together in memory (main thread only).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t, std::align_val_t align) { ::operator delete(p, align); }

 protected:
  void Kill() { life_->alive = false; }
  bool destroyPending_ = false;

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  friend class Scene;
};

/// A weak reference to an object or component. Empty, or dead once its target has been removed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target), life_(target ? target->Life() : nullptr) {}
  template <class U>
  Handle(const Handle<U>& other) : target_(other.Get()), life_(other.Get() ? other.Get()->Life() : nullptr) {}

  /// The target while it lives, else nullptr.
  T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "access through a dead or empty handle");
    return p;
  }
  T& operator*() const { return *operator->(); }
  /// True when the handle was set to something, alive or not.
  bool WasSet() const { return life_ != nullptr; }
  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

/// True when the handle's target lives: the sense of "X still exists".
template <class T>
bool Alive(const Handle<T>& h) {
  return h.Get() != nullptr;
}

}  // namespace engine
