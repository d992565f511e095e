// EventManager: the process-wide bus from an event name to its handlers ("切换语言", "复活", "放弃").
//
//   EventManager::AddEvent("放弃", this, &小球::Dead);
//   EventManager::AddEvent<语言枚举>("切换语言", this, &LanguageText::ChangeLanguage);
//   EventManager::DispatchEvent<语言枚举>("切换语言", 语言枚举::English);
//
// Handlers run at once, in registration order; the same handler may be registered several times and runs once
// per registration. Two handlers are equal when they call the same member function on the same target (or,
// for keyed functions, carry the same key and argument type), so a freshly made handler removes a registered
// one.
//
// Changing the handlers of an event while it is being dispatched is safe: the dispatch walks the live list by
// index, up to the length the list had when the dispatch began. A handler added during the dispatch first
// runs in the next dispatch; a handler removed during it does not run if the walk has not reached it yet;
// removed entries are dropped from the list once the outermost dispatch of that name has ended.
//
// A handler whose target is a scene object or component that no longer exists is skipped (it equals nothing).
// A failing handler ends the dispatch and the failure reaches the dispatcher's caller. A handler whose
// argument shape differs from the dispatch's (none against one, or another type) fails with std::logic_error
// naming the event. One-argument dispatches pass the argument's type without reference or const.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/scene/object.h"

class EventManager {
 public:
  EventManager() = delete;

  /// A handler as the table holds it: untyped, with its argument shape checked when it is called.
  class Handler {
   public:
    virtual ~Handler() = default;
    virtual bool Equals(const Handler& other) const = 0;
    /// What the handler acts on (its target or key): handlers that are equal share it.
    virtual const void* Target() const = 0;
    /// False once the handler's target has been removed from the scene.
    virtual bool Live() const { return true; }
    /// argType is typeid(void) for a dispatch without argument.
    virtual void Call(const std::string& event, const std::type_info& argType, void* arg) const = 0;
  };

  template <class C>
  static void AddEvent(const std::string& name, C* target, void (C::*method)()) {
    Add(name, std::make_shared<MemberHandler<C, void>>(target, method));
  }
  template <class T, class C>
  static void AddEvent(const std::string& name, C* target, void (C::*method)(T)) {
    Add(name, std::make_shared<MemberHandler<C, T>>(target, method));
  }
  /// A function without a member to compare: the key (usually its owner) identifies it.
  static void AddEvent(const std::string& name, const void* key, std::function<void()> fn) {
    Add(name, std::make_shared<KeyedHandler<void>>(key, std::move(fn)));
  }
  template <class T>
  static void AddEvent(const std::string& name, const void* key, std::function<void(T)> fn) {
    Add(name, std::make_shared<KeyedHandler<T>>(key, std::move(fn)));
  }

  template <class C>
  static void RemoveEvent(const std::string& name, C* target, void (C::*method)()) {
    Remove(name, MemberHandler<C, void>(target, method));
  }
  template <class T, class C>
  static void RemoveEvent(const std::string& name, C* target, void (C::*method)(T)) {
    Remove(name, MemberHandler<C, T>(target, method));
  }
  static void RemoveEvent(const std::string& name, const void* key) {
    Remove(name, KeyedHandler<void>(key, {}));
  }
  template <class T>
  static void RemoveEvent(const std::string& name, const void* key) {
    Remove(name, KeyedHandler<T>(key, {}));
  }

  static void DispatchEvent(const std::string& name) { Dispatch(name, typeid(void), nullptr); }
  template <class T>
  static void DispatchEvent(const std::string& name, T arg) {
    std::decay_t<T> value = std::move(arg);
    Dispatch(name, typeid(std::decay_t<T>), &value);
  }

  /// Empties the table; a dispatch under way runs none of the handlers it has not reached.
  static void RemoveAllEvents();

  /// The registrations under the name that are in force (not removed, target still there).
  static size_t HandlerCount(std::string_view name);
  /// True while the name has a handler.
  static bool HasEvent(std::string_view name) { return HandlerCount(name) > 0; }

 private:
  [[noreturn]] static void WrongShape(const std::string& event, const char* what) {
    throw std::logic_error("event '" + event + "': " + what);
  }
  template <class A>
  static A& ArgOf(const std::string& event, const std::type_info& argType, void* arg) {
    if (argType == typeid(void)) WrongShape(event, "a handler takes one argument, the dispatch passes none");
    if (argType != typeid(A))
      WrongShape(event, "a handler takes another argument type than the dispatch passes");
    return *static_cast<A*>(arg);
  }

  // The signature of a handler taking T, or nothing for T = void.
  template <class T, class = void>
  struct Signature {
    using type = void(T);
  };
  template <class T>
  struct Signature<T, std::enable_if_t<std::is_void_v<T>>> {
    using type = void();
  };

  template <class C, class T>
  class MemberHandler final : public Handler {
   public:
    using Method = typename Signature<T>::type C::*;
    MemberHandler(C* target, Method method) : target_(target), method_(method) {
      if constexpr (std::is_base_of_v<engine::Object, C>) {
        if (target) life_ = target->Life();
      }
    }
    bool Equals(const Handler& other) const override {
      auto* o = dynamic_cast<const MemberHandler*>(&other);
      return o && o->target_ == target_ && o->method_ == method_;
    }
    const void* Target() const override { return target_; }
    bool Live() const override { return target_ && (!life_ || life_->alive); }
    void Call(const std::string& event, const std::type_info& argType, void* arg) const override {
      if constexpr (std::is_void_v<T>) {
        if (argType != typeid(void))
          WrongShape(event, "a handler takes no argument, the dispatch passes one");
        (target_->*method_)();
      } else {
        (target_->*method_)(ArgOf<std::decay_t<T>>(event, argType, arg));
      }
    }

   private:
    C* target_;
    Method method_;
    std::shared_ptr<engine::LifeToken> life_;
  };

  template <class T>
  class KeyedHandler final : public Handler {
   public:
    using Fn = std::function<typename Signature<T>::type>;
    KeyedHandler(const void* key, Fn fn) : key_(key), fn_(std::move(fn)) {}
    bool Equals(const Handler& other) const override {
      auto* o = dynamic_cast<const KeyedHandler*>(&other);
      return o && o->key_ == key_;
    }
    const void* Target() const override { return key_; }
    bool Live() const override { return static_cast<bool>(fn_); }
    void Call(const std::string& event, const std::type_info& argType, void* arg) const override {
      if constexpr (std::is_void_v<T>) {
        if (argType != typeid(void))
          WrongShape(event, "a handler takes no argument, the dispatch passes one");
        fn_();
      } else {
        fn_(ArgOf<std::decay_t<T>>(event, argType, arg));
      }
    }

   private:
    const void* key_;
    Fn fn_;
  };

  static void Add(const std::string& name, std::shared_ptr<const Handler> handler);
  static void Remove(const std::string& name, const Handler& handler);
  static void Dispatch(const std::string& name, const std::type_info& argType, void* arg);
};
