// DeepCopier<T>: how FunctionLibrary::DeepCopy<T> copies each kind of value. Specialise it for a class that
// needs its own copy rule.
//
// - empty pointers stay empty; texts, numbers, enumerations and handles are copied as they are;
// - value records (structs such as 小球属性) are copied member by member: a list they hold by pointer is
// shared;
// - authored assets (ItemData, sprites, clips) and scene objects or components come back as the same object;
// - registered plain classes (engine::Serializable) are cloned as their concrete class by its copy
// constructor,
//   so every field, private ones included, is copied and no constructor or field initialiser runs; their
//   registered fields are then copied once more by the serialization facility, so the lists, maps and
//   registered objects they hold are new ones too;
// - lists, maps and lists held by pointer give new containers of deep copies.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/object.h"
#include "engine/serialize/serialize.h"

namespace deep_copy_detail {
/// A clone of a registered plain class as its concrete class; throws std::logic_error for an unregistered
/// one.
std::shared_ptr<engine::Serializable> CloneRegistered(const engine::Serializable& source);
}  // namespace deep_copy_detail

template <class T, class = void>
struct DeepCopier {
  static T Copy(const T& value) { return value; }
};

template <class T>
struct DeepCopier<T, std::enable_if_t<std::is_base_of_v<engine::Serializable, T>>> {
  static T Copy(const T& value) {
    auto clone = deep_copy_detail::CloneRegistered(value);
    return *std::dynamic_pointer_cast<T>(clone);
  }
};

template <class T>
struct DeepCopier<std::shared_ptr<T>> {
  static std::shared_ptr<T> Copy(const std::shared_ptr<T>& value) {
    if (!value) return nullptr;
    if constexpr (std::is_base_of_v<engine::Asset, T> || std::is_base_of_v<engine::Object, T>) {
      return value;
    } else if constexpr (std::is_base_of_v<engine::Serializable, T>) {
      return std::dynamic_pointer_cast<T>(deep_copy_detail::CloneRegistered(*value));
    } else {
      return std::make_shared<T>(DeepCopier<std::remove_const_t<T>>::Copy(*value));
    }
  }
};

template <class T>
struct DeepCopier<std::vector<T>> {
  static std::vector<T> Copy(const std::vector<T>& value) {
    std::vector<T> out;
    out.reserve(value.size());
    for (const T& v : value) out.push_back(DeepCopier<T>::Copy(v));
    return out;
  }
};

template <class K, class V>
struct DeepCopier<std::map<K, V>> {
  static std::map<K, V> Copy(const std::map<K, V>& value) {
    std::map<K, V> out;
    for (const auto& [k, v] : value) out.emplace(k, DeepCopier<V>::Copy(v));
    return out;
  }
};

template <class T>
struct DeepCopier<std::optional<T>> {
  static std::optional<T> Copy(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return DeepCopier<T>::Copy(*value);
  }
};
