#include "engine/assets/prefab.h"

#include <unordered_map>

#include "engine/assets/assets.h"
#include "engine/assets/prefab_reader.h"
#include "engine/base/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

class BuildContext final : public ReadContext {
 public:
  explicit BuildContext(const PrefabReader::AssetLookup& assets) : assets_(assets) {}

  Object* FindById(const std::string& id) override {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second.Get();
  }
  std::shared_ptr<Asset> FindAsset(const std::string& address) override {
    return assets_ ? assets_(address) : nullptr;
  }
  void Defer(std::function<void()> fixup) override { fixups_.push_back(std::move(fixup)); }

  Handle<GameObject> root;  // the top object, as soon as it exists, so that a failure can remove it

  void AddId(const std::string& id, Object* o) {
    if (!ids_.emplace(id, Handle<Object>(o)).second) Fail("id '" + id + "' is used twice");
  }
  void RunFixups() {
    // Fixups may not add further fixups; run them by index all the same.
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
  }

 private:
  const PrefabReader::AssetLookup& assets_;
  std::unordered_map<std::string, Handle<Object>> ids_;
  std::vector<std::function<void()>> fixups_;
};

Vec3 ReadVec3OrNumber(const Json& j, ReadContext& ctx, bool numberIsUniform, Vec3 numberAxis = {0, 0, 1}) {
  if (j.is_number()) {
    float v = detail::ReadFloat(j, ctx);
    return numberIsUniform ? Vec3{v, v, v} : numberAxis * v;
  }
  Vec3 out{};
  Serde<Vec3>::Read(j, out, ctx);
  return out;
}

int ReadLayer(const Json& j, ReadContext& ctx) {
  if (j.is_string()) {
    int layer = LayerMask::NameToLayer(j.get<std::string>());
    if (layer < 0) ctx.Fail("unknown layer '" + j.get<std::string>() + "'");
    return layer;
  }
  int layer = 0;
  Serde<int>::Read(j, layer, ctx);
  if (layer < 0 || layer > 31) ctx.Fail("layer numbers run from 0 to 31");
  return layer;
}

struct PendingFields {
  const TypeInfo* info;
  Component* component;
  const Json* members;
  std::string where;
};

GameObject* BuildObject(Scene& scene, const Json& j, Transform* parent, BuildContext& ctx,
                        std::vector<PendingFields>& pending, size_t depth = 1) {
  if (!j.is_object()) detail::WrongKind(ctx, "an object", j);
  if (depth > AssetCatalog::kMaxObjectDepth) {
    ctx.Fail("objects nest more than " + std::to_string(AssetCatalog::kMaxObjectDepth) + " levels deep");
  }
  static const char* kKeys[] = {"name",     "id",       "active", "layer",      "tag",
                                "position", "rotation", "scale",  "components", "children"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known |= it.key() == k;
    if (!known) {
      ctx.Push(it.key());
      ctx.Fail("unknown object member '" + it.key() + "'");
    }
  }
  std::string name = "GameObject";
  if (j.contains("name")) {
    ctx.Push("name");
    Serde<std::string>::Read(j["name"], name, ctx);
    ctx.Pop();
  }
  GameObject* go = scene.CreateGameObject(name, parent);
  if (!parent) ctx.root = go;
  Transform& t = go->GetTransform();
  if (j.contains("id")) {
    ctx.Push("id");
    std::string id;
    Serde<std::string>::Read(j["id"], id, ctx);
    ctx.AddId(id, go);
    ctx.Pop();
  }
  if (j.contains("layer")) {
    ctx.Push("layer");
    go->SetLayer(ReadLayer(j["layer"], ctx));
    ctx.Pop();
  }
  if (j.contains("tag")) {
    ctx.Push("tag");
    std::string tag;
    Serde<std::string>::Read(j["tag"], tag, ctx);
    go->SetTag(tag);
    ctx.Pop();
  }
  if (j.contains("position")) {
    ctx.Push("position");
    Vec3 p{};
    Serde<Vec3>::Read(j["position"], p, ctx);
    t.SetLocalPosition(p);
    ctx.Pop();
  }
  if (j.contains("rotation")) {
    ctx.Push("rotation");
    t.SetLocalEulerAngles(ReadVec3OrNumber(j["rotation"], ctx, false));
    ctx.Pop();
  }
  if (j.contains("scale")) {
    ctx.Push("scale");
    t.SetLocalScale(ReadVec3OrNumber(j["scale"], ctx, true));
    ctx.Pop();
  }
  if (j.contains("active")) {
    ctx.Push("active");
    bool active = true;
    Serde<bool>::Read(j["active"], active, ctx);
    go->SetActive(active);
    ctx.Pop();
  }
  if (j.contains("components")) {
    const Json& comps = j["components"];
    ctx.Push("components");
    if (!comps.is_array()) detail::WrongKind(ctx, "an array", comps);
    for (size_t i = 0; i < comps.size(); ++i) {
      const Json& c = comps[i];
      ctx.Push("[" + std::to_string(i) + "]");
      if (!c.is_object() || !c.contains("$type") || !c["$type"].is_string()) {
        detail::WrongKind(ctx, "a component object with a \"$type\"", c);
      }
      std::string type = c["$type"].get<std::string>();
      const TypeInfo* info = TypeRegistry::Find(type);
      if (!info || info->kind != TypeKind::Component) ctx.Fail("unknown component '" + type + "'");
      Component* made = go->AddComponent(info->makeComponent());
      if (c.contains("$id")) {
        if (!c["$id"].is_string()) ctx.Fail("$id must be a string");
        ctx.AddId(c["$id"].get<std::string>(), made);
      }
      pending.push_back({info, made, &c, ctx.Where()});
      ctx.Pop();
    }
    ctx.Pop();
  }
  if (j.contains("children")) {
    const Json& children = j["children"];
    ctx.Push("children");
    if (!children.is_array()) detail::WrongKind(ctx, "an array", children);
    for (size_t i = 0; i < children.size(); ++i) {
      ctx.Push("[" + std::to_string(i) + "]");
      BuildObject(scene, children[i], &t, ctx, pending, depth + 1);
      ctx.Pop();
    }
    ctx.Pop();
  }
  return go;
}

class PathScope {
 public:
  PathScope(ReadContext& ctx, const std::string& where) : ctx_(ctx) { ctx_.Push(where); }
  ~PathScope() { ctx_.Pop(); }

 private:
  ReadContext& ctx_;
};

// Removes a half-built tree at once; the scene may not be running frames.
void Discard(Scene& scene, GameObject* root) {
  if (!root) return;
  scene.Destroy(root);
  scene.RunEndOfFrame();
}

GameObject* CloneObject(const GameObject& src, Scene& scene, Transform* parent, CopyContext& ctx,
                        std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* go = scene.CreateGameObject(src.Name(), parent);
  go->SetLayer(src.Layer());
  go->SetTag(src.Tag());
  Transform& t = go->GetTransform();
  const Transform& st = src.GetTransform();
  t.SetLocalPosition(st.LocalPosition());
  t.SetLocalRotation(st.LocalRotation());
  t.SetLocalScale(st.LocalScale());
  go->SetActive(src.ActiveSelf());
  ctx.Map(&src, go);
  ctx.Map(&st, &t);
  for (const auto& owned : src.Components()) {
    const Component* c = owned.get();
    if (dynamic_cast<const Transform*>(c)) continue;
    const TypeInfo* info = TypeRegistry::Find(typeid(*c));
    if (!info || !info->makeComponent) {
      Log::Error("clone of '" + src.Name() + "': component kind is not registered and is left out");
      continue;
    }
    Component* made = go->AddComponent(info->makeComponent());
    ctx.Map(c, made);
    pairs.emplace_back(c, made);
  }
  for (Transform* child : st.Children()) CloneObject(child->GetGameObject(), scene, &t, ctx, pairs);
  return go;
}

GameObject* CloneInto(const GameObject& original, Transform* parent, const Vec3* pos, const Quat* rot) {
  Scene& scene = Scene::Active();
  GameObject* root = nullptr;
  {
    Scene::WakeBatch batch(scene);
    CopyContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    root = CloneObject(original, scene, parent, ctx, pairs);
    for (auto& [src, dst] : pairs) {
      const TypeInfo* info = TypeRegistry::Find(typeid(*src));
      info->CopyFields(info->fromComponent(dst), info->fromComponent(const_cast<Component*>(src)), ctx);
    }
    if (pos) root->GetTransform().SetPosition(*pos);
    if (rot) root->GetTransform().SetRotation(*rot);
  }
  return root;
}

}  // namespace

GameObject* PrefabReader::Build(Scene& scene, const Json& root, const AssetLookup& assets) {
  BuildContext ctx(assets);
  std::vector<PendingFields> pending;
  GameObject* built = nullptr;
  try {
    Scene::WakeBatch batch(scene);
    built = BuildObject(scene, root, nullptr, ctx, pending);
    for (auto& p : pending) {
      PathScope scope(ctx, p.where);
      p.info->ReadFields(*p.members, p.info->fromComponent(p.component), ctx);
    }
    ctx.RunFixups();
  } catch (...) {
    Discard(scene, ctx.root.Get());
    throw;
  }
  return built;
}

std::shared_ptr<Asset> ReadDataAsset(const Json& j, const PrefabReader::AssetLookup& assets,
                                     const TypeInfo* expected) {
  BuildContext ctx(assets);
  if (!j.is_object()) detail::WrongKind(ctx, "an object", j);
  const TypeInfo* info = detail::TypeOf(j, expected, ctx);
  if (!info || info->kind != TypeKind::Asset) ctx.Fail("not a data asset");
  auto made = info->makeAsset();
  info->ReadFields(j, info->fromAsset(made.get()), ctx);
  ctx.RunFixups();
  made->OnLoaded();
  return made;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return CloneInto(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  return CloneInto(original, parent, &position, &rotation);
}

GameObject* Instantiate(const std::shared_ptr<Asset>& prefab, Transform* parent) {
  GameObject* root = prefab ? prefab->TemplateRoot() : nullptr;
  if (!root) {
    Log::Error("instantiate: " +
               (prefab ? "'" + prefab->Address() + "' is not a prefab" : std::string("no prefab")));
    return nullptr;
  }
  return Instantiate(*root, parent);
}

}  // namespace engine
