// The serialization facility: types register their authored fields once, in their own source file; prefabs,
// tables and clones are read and copied through those registrations.
//
//   CV_COMPONENT(Health) {
//     f.Field("label", &Health::label);
//     f.Field("points", &Health::points);
//     f.Method("Heal", &Health::Heal);
//   }
//   CV_CLASS(Burn, Effect) {
//     f.Field("timing", &Burn::timing);
//     f.Field("damage", &Burn::damage);
//   }
//   CV_STRUCT(Stats) {
//     f.Field("attack", &Stats::attack);
//   }
//   CV_ASSET(LootTable) {
//     f.Field("entries", &LootTable::entries);
//   }
//
// Field kinds: integers, floats, bools, strings, enumerations (as integers), Vec2, Vec3, Color, Color32,
// std::vector, std::map (string, integer or enumeration keys), registered structs, Handle<GameObject> and
// Handle<Component kind> ({"ref": id} inside a prefab, {"asset": address} for a prefab template),
// std::shared_ptr<Asset kind> ({"asset": address}, or the asset inline) and std::shared_ptr<registered class>
// ({"$type": name, ...fields}, or null). A field the JSON lacks keeps its value; a member the type lacks is
// an error, as is a value of the wrong kind.
//
// Copying (cloning a live object or instantiating a template) copies registered fields only: handles to
// objects inside the copied tree point to their copies, registered classes are cloned by their copy
// constructor, assets are shared.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/scene/event.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serde_fwd.h"
#include "engine/serialize/serializable.h"

namespace engine {

/// What reading needs from the loader: references inside the prefab and already loaded assets.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// The object or component with the given id in the prefab being read, or nullptr.
  virtual Object* FindById(const std::string& id) = 0;
  /// The loaded asset at the address, or nullptr.
  virtual std::shared_ptr<Asset> FindAsset(const std::string& address) = 0;
  /// Runs once every object of the prefab exists (references are resolved then).
  virtual void Defer(std::function<void()> fixup) = 0;

  /// The place being read, for error messages: "children[0].components[1].points".
  std::string Where() const;
  [[noreturn]] void Fail(const std::string& what) const;
  void Push(std::string part) { path_.push_back(std::move(part)); }
  void Pop() { path_.pop_back(); }

 private:
  std::vector<std::string> path_;
};

/// Maps originals to their copies while a tree is cloned.
class CopyContext {
 public:
  void Map(const Object* original, Object* copy) { map_[original] = copy; }
  /// The copy of the original when it is part of the cloned tree, else the original itself.
  Object* Remap(Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

struct FieldInfo {
  std::string name;
  std::function<void(const Json&, void*, ReadContext&)> read;
  std::function<void(void*, const void*, CopyContext&)> copy;
};

enum class TypeKind { Component, Class, Struct, Asset };

struct TypeInfo {
  std::string name;
  /// Methods without arguments that authored events may call, by name.
  std::vector<std::pair<std::string, std::function<void(void*)>>> methods;
  const std::function<void(void*)>* FindMethod(std::string_view methodName) const;
  /// Methods taking one string that authored string events (an input field's end of edit) may call.
  std::vector<std::pair<std::string, std::function<void(void*, const std::string&)>>> stringMethods;
  const std::function<void(void*, const std::string&)>* FindStringMethod(std::string_view methodName) const;
  std::type_index type = typeid(void);
  TypeKind kind = TypeKind::Struct;
  std::vector<FieldInfo> fields;
  // The registered base and how to reach it from a pointer to this type.
  std::type_index baseType = typeid(void);
  void* (*toBase)(void*) = nullptr;

  std::function<std::unique_ptr<Component>()> makeComponent;
  void* (*fromComponent)(Component*) = nullptr;
  std::function<std::shared_ptr<Serializable>()> makeObject;
  std::function<std::shared_ptr<Serializable>(const Serializable&)> cloneObject;
  void* (*fromObject)(Serializable*) = nullptr;
  std::function<std::shared_ptr<Asset>()> makeAsset;
  void* (*fromAsset)(Asset*) = nullptr;

  const TypeInfo* Base() const;
  /// Reads the members of a JSON object into the fields of obj, base fields included.
  void ReadFields(const Json& members, void* obj, ReadContext& ctx) const;
  void CopyFields(void* dst, const void* src, CopyContext& ctx) const;
  /// A copy of a registered class's object as its concrete class: the copy constructor carries every member,
  /// then the registered ones are copied again so that objects and lists nested at any depth are new as well.
  /// nullptr when the object's class is not registered as a concrete class.
  static std::shared_ptr<Serializable> CloneObject(const Serializable& source, CopyContext& ctx);
  const FieldInfo* FindField(std::string_view fieldName) const;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<const TypeInfo*> All();
  static bool Add(TypeInfo info);
};

template <class T>
class FieldList {
 public:
  explicit FieldList(TypeInfo& info) : info_(info) {}
  /// Adds a field, authored under the name; the member may belong to a base class of T. One call a statement,
  /// one field a line.
  template <class M, class C>
  void Field(const char* name, M C::*member);
  /// Makes a method callable from authored events.
  void Method(const char* name, void (T::*method)()) {
    info_.methods.emplace_back(name, [method](void* obj) { (static_cast<T*>(obj)->*method)(); });
  }
  /// Makes a method taking one string callable from authored string events (StringEvent, event.h).
  void Method(const char* name, void (T::*method)(const std::string&)) {
    info_.stringMethods.emplace_back(
        name, [method](void* obj, const std::string& value) { (static_cast<T*>(obj)->*method)(value); });
  }

 private:
  TypeInfo& info_;
};

namespace detail {
template <class T>
void RunFields(TypeInfo& info, void (*fields)(FieldList<T>&)) {
  FieldList<T> list(info);
  fields(list);
}
template <class T, class Base>
void SetBase(TypeInfo& info) {
  if constexpr (!std::is_same_v<Base, void>) {
    info.baseType = typeid(Base);
    info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
  }
}
}  // namespace detail

template <class T>
bool RegisterComponentType(const char* name, void (*fields)(FieldList<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.kind = TypeKind::Component;
  info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
  info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  detail::RunFields(info, fields);
  return TypeRegistry::Add(std::move(info));
}

/// Registers a component kind that derives from another registered component kind.
template <class T, class Base>
bool RegisterDerivedComponentType(const char* name, void (*fields)(FieldList<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.kind = TypeKind::Component;
  info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
  info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  detail::SetBase<T, Base>(info);
  detail::RunFields(info, fields);
  return TypeRegistry::Add(std::move(info));
}

template <class T, class Base>
bool RegisterClassType(const char* name, void (*fields)(FieldList<T>&)) {
  static_assert(std::is_base_of_v<Serializable, T>, "registered classes derive from engine::Serializable");
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.kind = TypeKind::Class;
  if constexpr (!std::is_abstract_v<T>) {
    info.makeObject = [] { return std::shared_ptr<Serializable>(std::make_shared<T>()); };
    info.cloneObject = [](const Serializable& s) {
      return std::shared_ptr<Serializable>(std::make_shared<T>(static_cast<const T&>(s)));
    };
  }
  info.fromObject = [](Serializable* s) -> void* { return static_cast<T*>(s); };
  detail::SetBase<T, Base>(info);
  detail::RunFields(info, fields);
  return TypeRegistry::Add(std::move(info));
}

template <class T>
bool RegisterStructType(const char* name, void (*fields)(FieldList<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.kind = TypeKind::Struct;
  detail::RunFields(info, fields);
  return TypeRegistry::Add(std::move(info));
}

template <class T>
bool RegisterAssetType(const char* name, void (*fields)(FieldList<T>&)) {
  static_assert(std::is_base_of_v<Asset, T>, "registered assets derive from engine::Asset");
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.kind = TypeKind::Asset;
  info.makeAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
  info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
  detail::RunFields(info, fields);
  return TypeRegistry::Add(std::move(info));
}

// ---- Serde: reading and copying one field kind ----

namespace detail {
template <class T>
struct IsBuiltin : std::false_type {};
template <class T>
struct IsBuiltin<std::vector<T>> : std::true_type {};
template <class K, class V>
struct IsBuiltin<std::map<K, V>> : std::true_type {};
template <class T>
struct IsBuiltin<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsBuiltin<Handle<T>> : std::true_type {};
template <>
struct IsBuiltin<std::string> : std::true_type {};
template <>
struct IsBuiltin<Vec2> : std::true_type {};
template <>
struct IsBuiltin<Vec3> : std::true_type {};
template <>
struct IsBuiltin<Color> : std::true_type {};
template <>
struct IsBuiltin<Color32> : std::true_type {};
template <class... Args>
struct IsBuiltin<BasicEvent<Args...>> : std::true_type {};

[[noreturn]] void WrongKind(ReadContext& ctx, const char* expected, const Json& got);
/// A JSON number as a float; a content error when it lies beyond the float range (converting it would be
/// undefined).
float ReadFloat(const Json& j, ReadContext& ctx);
/// The type an object names with "$type", else the declared one (which may be null).
const TypeInfo* TypeOf(const Json& j, const TypeInfo* declared, ReadContext& ctx);
Object* ResolveRef(const Json& j, ReadContext& ctx, bool* isAsset, std::shared_ptr<Asset>* asset);
GameObject* ObjectOf(Object* o);
}  // namespace detail

template <class T>
struct Serde<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number_integer()) detail::WrongKind(ctx, "an integer", j);
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) ctx.Fail("integer out of range");
      v = static_cast<T>(u);
      return;
    }
    auto s = j.get<int64_t>();
    if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max()))) {
      ctx.Fail("integer out of range");
    }
    v = static_cast<T>(s);
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <>
struct Serde<bool> {
  static void Read(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) detail::WrongKind(ctx, "true or false", j);
    v = j.get<bool>();
  }
  static void Copy(bool& d, const bool& s, CopyContext&) { d = s; }
};

template <class T>
struct Serde<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) detail::WrongKind(ctx, "a number", j);
    if constexpr (std::is_same_v<T, float>) {
      v = detail::ReadFloat(j, ctx);
    } else {
      v = j.get<T>();
    }
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <class T>
struct Serde<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    std::underlying_type_t<T> raw{};
    Serde<std::underlying_type_t<T>>::Read(j, raw, ctx);
    v = static_cast<T>(raw);
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <>
struct Serde<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) detail::WrongKind(ctx, "a string", j);
    v = j.get<std::string>();
  }
  static void Copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
};

namespace detail {
void ReadFloats(const Json& j, float* out, size_t n, size_t minimum, ReadContext& ctx);
}

template <>
struct Serde<Vec2> {
  static void Read(const Json& j, Vec2& v, ReadContext& ctx) { detail::ReadFloats(j, &v.x, 2, 2, ctx); }
  static void Copy(Vec2& d, const Vec2& s, CopyContext&) { d = s; }
};
template <>
struct Serde<Vec3> {
  static void Read(const Json& j, Vec3& v, ReadContext& ctx) { detail::ReadFloats(j, &v.x, 3, 2, ctx); }
  static void Copy(Vec3& d, const Vec3& s, CopyContext&) { d = s; }
};
/// Colours read as [r, g, b] or [r, g, b, a] in 0..1, or as "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serde<Color> {
  static void Read(const Json& j, Color& v, ReadContext& ctx);
  static void Copy(Color& d, const Color& s, CopyContext&) { d = s; }
};
/// 32-bit colours read as [r, g, b] or [r, g, b, a] in 0..255, or as "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serde<Color32> {
  static void Read(const Json& j, Color32& v, ReadContext& ctx);
  static void Copy(Color32& d, const Color32& s, CopyContext&) { d = s; }
};

template <class T>
struct Serde<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) detail::WrongKind(ctx, "an array", j);
    // Sized first, so element addresses stay put for deferred references.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      Serde<T>::Read(j[i], v[i], ctx);
      ctx.Pop();
    }
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) Serde<T>::Copy(d[i], s[i], ctx);
  }
};

namespace detail {
template <class K>
K ReadKey(const std::string& key, ReadContext& ctx) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else {
    static_assert(std::is_integral_v<K> || std::is_enum_v<K>, "map keys are strings, integers or enumerations");
    size_t used = 0;
    long long n = 0;
    try {
      n = std::stoll(key, &used);
    } catch (...) {
      used = 0;
    }
    if (used != key.size()) ctx.Fail("map key '" + key + "' is not an integer");
    return static_cast<K>(n);
  }
}
}  // namespace detail

/// Maps read from a JSON object; integer and enumeration keys are written as decimal text ("1").
template <class K, class V>
struct Serde<std::map<K, V>> {
  static void Read(const Json& j, std::map<K, V>& v, ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(ctx, "an object", j);
    v.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.Push("." + it.key());
      Serde<V>::Read(it.value(), v[detail::ReadKey<K>(it.key(), ctx)], ctx);
      ctx.Pop();
    }
  }
  static void Copy(std::map<K, V>& d, const std::map<K, V>& s, CopyContext& ctx) {
    d.clear();
    for (const auto& [k, val] : s) Serde<V>::Copy(d[k], val, ctx);
  }
};

template <class T>
struct Serde<Handle<T>> {
  static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                "handles in fields refer to scene objects or components");
  static void Read(const Json& j, Handle<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.Reset();
      return;
    }
    bool isAsset = false;
    std::shared_ptr<Asset> asset;
    Object* target = detail::ResolveRef(j, ctx, &isAsset, &asset);
    if (isAsset) {
      if (!target) ctx.Fail("asset '" + j["asset"].get<std::string>() + "' is not a prefab");
      v = Pick(target, ctx);
      if (!v) ctx.Fail("prefab '" + j["asset"].get<std::string>() + "' has no " + TypeName());
      return;
    }
    // Inside the prefab: resolved once every object exists.
    std::string id = j["ref"].get<std::string>();
    std::string where = ctx.Where();
    Handle<T>* slot = &v;
    ReadContext* c = &ctx;
    ctx.Defer([slot, id, where, c] {
      Object* o = c->FindById(id);
      if (!o) throw ContentError(where + ": no object or component with id '" + id + "'");
      T* picked = Pick(o, *c);
      if (!picked) throw ContentError(where + ": '" + id + "' has no " + TypeName());
      *slot = picked;
    });
  }
  static void Copy(Handle<T>& d, const Handle<T>& s, CopyContext& ctx) {
    T* src = s.Get();
    if (!src) {
      d.Reset();
      return;
    }
    d = static_cast<T*>(ctx.Remap(src));
  }

 private:
  static const char* TypeName() { return std::is_same_v<T, GameObject> ? "scene object" : "component of that kind"; }
  static T* Pick(Object* o, const ReadContext&) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ObjectOf(o);
    } else {
      if (auto* t = dynamic_cast<T*>(o)) return t;
      GameObject* go = detail::ObjectOf(o);
      return go ? go->GetComponent<T>() : nullptr;
    }
  }
};

template <class T>
struct Serde<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (j.is_object() && j.contains("asset")) {
      bool isAsset = false;
      std::shared_ptr<Asset> asset;
      detail::ResolveRef(j, ctx, &isAsset, &asset);
      v = std::dynamic_pointer_cast<T>(asset);
      if (!v) ctx.Fail("asset '" + j["asset"].get<std::string>() + "' is not of the expected kind");
      return;
    }
    if (!j.is_object()) detail::WrongKind(ctx, "an asset reference or an inline asset", j);
    const TypeInfo* info = detail::TypeOf(j, TypeRegistry::Find(typeid(T)), ctx);
    if (!info || info->kind != TypeKind::Asset || !info->makeAsset) ctx.Fail("this asset kind cannot be written inline");
    auto made = info->makeAsset();
    v = std::dynamic_pointer_cast<T>(made);
    if (!v) ctx.Fail("'" + info->name + "' is not of the expected kind");
    info->ReadFields(j, info->fromAsset(made.get()), ctx);
    made->OnLoaded();
  }
  static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CopyContext&) { d = s; }
};

template <class T>
struct Serde<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Serializable, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_object()) detail::WrongKind(ctx, "an object", j);
    const TypeInfo* info = detail::TypeOf(j, TypeRegistry::Find(typeid(T)), ctx);
    if (!info || info->kind != TypeKind::Class || !info->makeObject) ctx.Fail("this value needs a concrete $type");
    auto made = info->makeObject();
    v = std::dynamic_pointer_cast<T>(made);
    if (!v) ctx.Fail("'" + info->name + "' is not of the expected kind");
    info->ReadFields(j, info->fromObject(made.get()), ctx);
  }
  static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CopyContext& ctx) {
    if (!s) {
      d.reset();
      return;
    }
    auto clone = TypeInfo::CloneObject(*s, ctx);
    d = clone ? std::dynamic_pointer_cast<T>(clone) : s;
  }
};

/// A list held by reference (several records may share it); read as an array, copied as a new list.
template <class T>
struct Serde<std::shared_ptr<std::vector<T>>> {
  static void Read(const Json& j, std::shared_ptr<std::vector<T>>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    v = std::make_shared<std::vector<T>>();
    Serde<std::vector<T>>::Read(j, *v, ctx);
  }
  static void Copy(std::shared_ptr<std::vector<T>>& d, const std::shared_ptr<std::vector<T>>& s, CopyContext& ctx) {
    if (!s) {
      d.reset();
      return;
    }
    d = std::make_shared<std::vector<T>>();
    Serde<std::vector<T>>::Copy(*d, *s, ctx);
  }
};

/// Registered structs (value records): read member by member.
template <class T>
struct Serde<T, std::enable_if_t<std::is_class_v<T> && !detail::IsBuiltin<T>::value &&
                                 !std::is_base_of_v<Object, T> && !std::is_base_of_v<Serializable, T> &&
                                 !std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(ctx, "an object", j);
    Info(ctx).ReadFields(j, &v, ctx);
  }
  static void Copy(T& d, const T& s, CopyContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (info) {
      info->CopyFields(&d, &s, ctx);
    } else {
      d = s;
    }
  }

 private:
  static const TypeInfo& Info(ReadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) ctx.Fail("value type is not registered");
    return *info;
  }
};

/// Registered classes held by value (a record that is also held polymorphically elsewhere) read and copy like
/// structs.
template <class T>
struct Serde<T, std::enable_if_t<std::is_base_of_v<Serializable, T>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_object()) detail::WrongKind(ctx, "an object", j);
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) ctx.Fail("value type is not registered");
    info->ReadFields(j, &v, ctx);
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

namespace detail {
/// Reads [{"target": {"ref": id}, "method": "Name"}]; a binding resolves, once the prefab exists, to the
/// named component or the first component of the named object whose type `hasMethod` accepts. `shape` names
/// the kind of method in errors.
void ReadBindings(const Json& j, std::vector<EventBinding>& out, ReadContext& ctx,
                  bool (*hasMethod)(const TypeInfo&, const std::string&), const char* shape);
/// Copies bindings, pointing targets inside a cloned tree to their copies.
void CopyBindings(std::vector<EventBinding>& d, const std::vector<EventBinding>& s, CopyContext& ctx);

/// Which registered methods the bindings of an event may name, and how errors describe them.
template <class... Args>
struct EventMethods;
template <>
struct EventMethods<> {
  static bool Has(const TypeInfo& t, const std::string& m) { return t.FindMethod(m) != nullptr; }
  static constexpr const char* kShape = "";
};
template <>
struct EventMethods<const std::string&> {
  static bool Has(const TypeInfo& t, const std::string& m) { return t.FindStringMethod(m) != nullptr; }
  static constexpr const char* kShape = " taking a string";
};
}  // namespace detail

/// Authored as [{"target": {"ref": id}, "method": "Name"}]; code listeners are not copied with a clone.
template <class... Args>
struct Serde<BasicEvent<Args...>> {
  static void Read(const Json& j, BasicEvent<Args...>& v, ReadContext& ctx) {
    detail::ReadBindings(j, v.Bindings(), ctx, &detail::EventMethods<Args...>::Has,
                         detail::EventMethods<Args...>::kShape);
  }
  static void Copy(BasicEvent<Args...>& d, const BasicEvent<Args...>& s, CopyContext& ctx) {
    detail::CopyBindings(d.Bindings(), s.Bindings(), ctx);
  }
};

template <class T>
template <class M, class C>
void FieldList<T>::Field(const char* name, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base of it");
  FieldInfo field;
  field.name = name;
  field.read = [member](const Json& j, void* obj, ReadContext& ctx) {
    Serde<M>::Read(j, static_cast<T*>(obj)->*member, ctx);
  };
  field.copy = [member](void* dst, const void* src, CopyContext& ctx) {
    Serde<M>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
  };
  info_.fields.push_back(std::move(field));
}

}  // namespace engine

#define CV_CONCAT_INNER(a, b) a##b
#define CV_CONCAT(a, b) CV_CONCAT_INNER(a, b)
#define CV_REGISTER_IMPL(T, CALL, NAME)                                            \
  static void CV_CONCAT(cvFields_, __LINE__)(::engine::FieldList<T> & f);          \
  [[maybe_unused]] static const bool CV_CONCAT(cvRegistered_, __LINE__) =          \
      CALL(NAME, &CV_CONCAT(cvFields_, __LINE__));                                 \
  static void CV_CONCAT(cvFields_, __LINE__)([[maybe_unused]] ::engine::FieldList<T> & f)

/// Registers a component kind and its authored fields, one f.Field(name, &T::member); a line.
#define CV_COMPONENT(T) CV_REGISTER_IMPL(T, ::engine::RegisterComponentType<T>, #T)
/// Registers a component kind derived from another registered one (the base's fields come first).
#define CV_DERIVED_COMPONENT(T, BASE) CV_REGISTER_IMPL(T, (::engine::RegisterDerivedComponentType<T, BASE>), #T)
/// Registers a plain class that fields hold through std::shared_ptr<BASE>; BASE may be void.
#define CV_CLASS(T, BASE) CV_REGISTER_IMPL(T, (::engine::RegisterClassType<T, BASE>), #T)
/// Registers a value record.
#define CV_STRUCT(T) CV_REGISTER_IMPL(T, ::engine::RegisterStructType<T>, #T)
/// Registers a data asset kind.
#define CV_ASSET(T) CV_REGISTER_IMPL(T, ::engine::RegisterAssetType<T>, #T)
