#include "engine/serialize/serialize.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "engine_types.h"

namespace engine {

namespace {
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Registrations run during static initialisation, before main; a function-local static is ready for them.
Registry& Reg() {
  static Registry reg;
  static const bool engineTypesLinked = (detail::LinkEngineTypes(), true);
  (void)engineTypesLinked;
  return reg;
}

std::string Shorten(const Json& j) {
  std::string s = j.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into four bytes.
bool ParseHex(const std::string& s, uint8_t out[4]) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  out[3] = 255;
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}
}  // namespace

std::string ReadContext::Where() const {
  std::string out;
  for (const auto& p : path_) {
    if (!out.empty() && p[0] != '[' && p[0] != '.') out += '.';
    out += p;
  }
  return out.empty() ? "(top)" : out;
}

void ReadContext::Fail(const std::string& what) const {
  throw ContentError(Where() + ": " + what);
}

bool TypeRegistry::Add(TypeInfo info) {
  auto& reg = Reg();
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  if (reg.byName.count(raw->name)) {
    std::fprintf(stderr, "[error] type '%s' registered twice\n", raw->name.c_str());
    return false;
  }
  reg.byName[raw->name] = raw;
  reg.byType[raw->type] = raw;
  reg.types.push_back(std::move(owned));
  return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& reg = Reg();
  auto it = reg.byName.find(std::string(name));
  return it == reg.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& reg = Reg();
  auto it = reg.byType.find(type);
  return it == reg.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& t : Reg().types) out.push_back(t.get());
  return out;
}

const std::function<void(void*)>* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& [n, fn] : t->methods) {
      if (n == methodName) return &fn;
    }
  }
  return nullptr;
}

const std::function<void(void*, const std::string&)>* TypeInfo::FindStringMethod(
    std::string_view methodName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& [n, fn] : t->stringMethods) {
      if (n == methodName) return &fn;
    }
  }
  return nullptr;
}

const TypeInfo* TypeInfo::Base() const {
  return toBase ? TypeRegistry::Find(baseType) : nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

void TypeInfo::ReadFields(const Json& members, void* obj, ReadContext& ctx) const {
  if (!members.is_object()) detail::WrongKind(ctx, "an object", members);
  for (auto it = members.begin(); it != members.end(); ++it) {
    const std::string& key = it.key();
    if (key == "$type" || key == "$id") continue;
    // Find the field on this type or a base, and the pointer adjusted to that base.
    void* target = obj;
    const FieldInfo* field = nullptr;
    for (const TypeInfo* t = this; t && !field; t = t->Base()) {
      for (const auto& f : t->fields) {
        if (f.name == key) {
          field = &f;
          break;
        }
      }
      if (!field && t->toBase) target = t->toBase(target);
    }
    ctx.Push(key);
    if (!field) ctx.Fail("'" + name + "' has no field '" + key + "'");
    field->read(it.value(), target, ctx);
    ctx.Pop();
  }
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& f : t->fields) {
      if (!Has(f.rules, FieldRule::Required)) continue;
      auto given = members.find(f.name);
      if (given == members.end() || given->is_null())
        ctx.Fail("'" + name + "' needs a value for '" + f.name + "'");
    }
  }
}

void TypeInfo::CopyFields(void* dst, const void* src, CopyContext& ctx) const {
  void* d = dst;
  void* s = const_cast<void*>(src);
  for (const TypeInfo* t = this; t; t = t->Base()) {
    for (const auto& f : t->fields) f.copy(d, s, ctx);
    if (!t->toBase) break;
    d = t->toBase(d);
    s = t->toBase(s);
  }
}

std::shared_ptr<Serializable> TypeInfo::CloneObject(const Serializable& source, CopyContext& ctx) {
  const TypeInfo* info = TypeRegistry::Find(typeid(source));
  if (!info || !info->cloneObject || !info->fromObject) return nullptr;
  std::shared_ptr<Serializable> clone = info->cloneObject(source);
  info->CopyFields(info->fromObject(clone.get()), info->fromObject(const_cast<Serializable*>(&source)), ctx);
  return clone;
}

namespace detail {

void BreaksRule(ReadContext& ctx, FieldRule rules, double value) {
  char number[32];
  std::snprintf(number, sizeof number, "%g", value);
  ctx.Fail(std::string(Has(rules, FieldRule::Positive) ? "must be above 0" : "must not be negative") +
           ", got " + number);
}

void WrongKind(ReadContext& ctx, const char* expected, const Json& got) {
  ctx.Fail(std::string("expected ") + expected + ", got " + Shorten(got));
}

const TypeInfo* TypeOf(const Json& j, const TypeInfo* declared, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("$type")) return declared;
  if (!j["$type"].is_string()) ctx.Fail("$type must be a string");
  const TypeInfo* named = TypeRegistry::Find(j["$type"].get<std::string>());
  if (!named) ctx.Fail("unknown type '" + j["$type"].get<std::string>() + "'");
  return named;
}

void ReadFloats(const Json& j, float* out, size_t n, size_t minimum, ReadContext& ctx) {
  if (!j.is_array() || j.size() < minimum || j.size() > n) {
    ctx.Fail("expected an array of " + std::to_string(minimum) +
             (minimum == n ? "" : " to " + std::to_string(n)) + " numbers, got " + Shorten(j));
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.Fail("expected a number at [" + std::to_string(i) + "], got " + Shorten(j[i]));
    out[i] = ReadFloat(j[i], ctx);
  }
}

float ReadFloat(const Json& j, ReadContext& ctx) {
  const double v = j.get<double>();
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    ctx.Fail(Shorten(j) + " is beyond the range of a float");
  }
  return static_cast<float>(v);
}

Object* ResolveRef(const Json& j, ReadContext& ctx, bool* isAsset, std::shared_ptr<Asset>* asset) {
  if (!j.is_object()) WrongKind(ctx, "{\"ref\": id} or {\"asset\": address}", j);
  if (j.contains("asset")) {
    if (!j["asset"].is_string()) ctx.Fail("asset address must be a string");
    std::string address = j["asset"].get<std::string>();
    *isAsset = true;
    *asset = ctx.FindAsset(address);
    if (!*asset) ctx.Fail("asset '" + address + "' is not loaded");
    // A prefab template hands out its root object.
    return (*asset)->TemplateRoot();
  }
  if (!j.contains("ref") || !j["ref"].is_string()) WrongKind(ctx, "{\"ref\": id} or {\"asset\": address}", j);
  *isAsset = false;
  return nullptr;
}

GameObject* ObjectOf(Object* o) {
  if (!o) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->GetGameObject();
  return nullptr;
}

}  // namespace detail

void Serde<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  if (j.is_string()) {
    uint8_t b[4];
    if (!ParseHex(j.get<std::string>(), b)) ctx.Fail("expected a colour like \"#RRGGBB\", got " + Shorten(j));
    v = {b[0] / 255.f, b[1] / 255.f, b[2] / 255.f, b[3] / 255.f};
    return;
  }
  float f[4] = {0, 0, 0, 1};
  detail::ReadFloats(j, f, 4, 3, ctx);
  v = {f[0], f[1], f[2], f[3]};
}

void Serde<Color32>::Read(const Json& j, Color32& v, ReadContext& ctx) {
  uint8_t b[4] = {0, 0, 0, 255};
  if (j.is_string()) {
    if (!ParseHex(j.get<std::string>(), b)) ctx.Fail("expected a colour like \"#RRGGBB\", got " + Shorten(j));
  } else {
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
      ctx.Fail("expected [r, g, b] or [r, g, b, a], got " + Shorten(j));
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number_integer() || j[i].get<int64_t>() < 0 || j[i].get<int64_t>() > 255) {
        ctx.Fail("colour bytes are integers from 0 to 255, got " + Shorten(j[i]));
      }
      b[i] = static_cast<uint8_t>(j[i].get<int64_t>());
    }
  }
  v = {b[0], b[1], b[2], b[3]};
}

}  // namespace engine
