// Prefab reading, registered fields, references and cloning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/prefab_reader.h"
#include "engine/loop/harness.h"
#include "engine/render/render.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"

using namespace engine;

namespace {

// Builds scene objects from JSON prefabs and checks the values, references and event bindings that
// arrive, the errors for malformed input, and how clones separate from their original. The sample
// types are registered with the field names that the JSON uses, and Holder gathers many kinds of
// field so that one prefab can exercise them together. Tests go through Build, which parses text
// and hands it to the reader, or through BuildError, which turns a content error into its message.
// The last test copies nested objects directly, without a scene.
struct Stats {
  int attack = 0;
  float duration = 0;
  Vec2 direction{};
};

class Power : public Serializable {
 public:
  int level = 0;
  int uses = 0;  // run-time state, not authored
};
// Registered with Power as its base, so a prefab can set the inherited level next to factor, and a
// field declared as Power can hold it.
class Boost : public Power {
 public:
  float factor = 1;
};

class Holder : public Component {
 public:
  int count = 0;
  std::string label;
  Stats stats;
  std::vector<int> numbers;
  std::map<int, std::string> names;
  // A prefab fills both handles from an id. The handle's type decides whether that id yields the
  // object itself or a component on it.
  Handle<GameObject> other;
  Handle<SpriteRenderer> renderer;
  std::shared_ptr<Power> power;
  // Sharing is possible at two levels here, the vector and its elements, so an independent clone
  // needs new copies of both.
  std::shared_ptr<std::vector<std::shared_ptr<Power>>> powers;
  Event clicked;
  // Left out of the registered fields. It counts calls to Press, so a test can tell which Holder
  // an event reached.
  int pressed = 0;
  void Press() { ++pressed; }
};

CV_STRUCT(Stats) {
  f.Field("attack", &Stats::attack);
  f.Field("duration", &Stats::duration);
  f.Field("direction", &Stats::direction);
}
CV_CLASS(Power, Serializable) {
  f.Field("level", &Power::level);
}
CV_CLASS(Boost, Power) {
  f.Field("factor", &Boost::factor);
}
CV_COMPONENT(Holder) {
  f.Field("count", &Holder::count);
  f.Field("label", &Holder::label);
  f.Field("stats", &Holder::stats);
  f.Field("numbers", &Holder::numbers);
  f.Field("names", &Holder::names);
  f.Field("other", &Holder::other);
  f.Field("renderer", &Holder::renderer);
  f.Field("power", &Holder::power);
  f.Field("powers", &Holder::powers);
  f.Field("clicked", &Holder::clicked);
  f.Method("Press", &Holder::Press);
}

// The component refers to "child" before the text defines it, so references can be resolved only
// once the objects exist. "stats" omits direction, which shows that a field may be left out.
const char* kPrefab = R"({
  "name": "Root", "id": "root", "layer": "Cube", "tag": "Cube", "position": [1, 2, 0], "rotation": 90, "scale": 2,
  "components": [{
    "$type": "Holder", "$id": "holder", "count": 3, "label": "块", "stats": {"attack": 7, "duration": 12.5},
    "numbers": [4, 0, 9], "names": {"1": "中文", "2": "English"},
    "other": {"ref": "child"}, "renderer": {"ref": "child"},
    "power": {"$type": "Boost", "level": 2, "factor": 1.5},
    "powers": [{"$type": "Power", "level": 1}, {"$type": "Boost", "level": 5, "factor": 2}],
    "clicked": [{"target": {"ref": "root"}, "method": "Press"}]
  }],
  "children": [{"name": "Child", "id": "child", "active": false, "position": [0, 1, 0],
                "components": [{"$type": "SpriteRenderer", "color": "#FF800080"}]}]
})";

class PrefabTest : public ::testing::Test {
 protected:
  GameObject* Build(const std::string& text) {
    // The callback answers null for any string, so these tests supply nothing through it.
    return PrefabReader::Build(h.GetScene(), Json::parse(text), [](const std::string&) { return nullptr; });
  }
  // Returns the message of a ContentError; other exceptions pass through and fail the test. The
  // "no error" fallback contains none of the expected messages, so a malformed prefab that builds
  // is noticed too.
  std::string BuildError(const std::string& text) {
    try {
      Build(text);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }
  Harness h{1};
};

TEST_F(PrefabTest, ReadsObjectsComponentsFieldsAndReferences) {
  GameObject* root = Build(kPrefab);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_TRUE(root->CompareTag("Cube"));
  EXPECT_EQ(root->Layer(), LayerMask::NameToLayer("Cube"));
  // The prefab gives scale as the single number 2, which must reach the y axis as well.
  EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().y, 2.f);
  EXPECT_NEAR(root->GetTransform().LocalEulerAngles().z, 90.f, 1e-3f);

  auto* holder = root->GetComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->count, 3);
  EXPECT_EQ(holder->label, "块");
  EXPECT_EQ(holder->stats.attack, 7);
  EXPECT_FLOAT_EQ(holder->stats.duration, 12.5f);
  EXPECT_THAT(holder->numbers, ::testing::ElementsAre(4, 0, 9));
  EXPECT_EQ(holder->names.at(2), "English");
  Transform* child = root->GetTransform().GetChild(0);
  EXPECT_EQ(holder->other.Get(), &child->GetGameObject());
  EXPECT_EQ(holder->renderer.Get(), child->GetGameObject().GetComponent<SpriteRenderer>());
  EXPECT_FALSE(child->GetGameObject().ActiveSelf());
  // The green byte of #FF800080 is hex 80, which is 128 of 255, or about 0.502.
  EXPECT_NEAR(holder->renderer->color.g, 128 / 255.f, 1e-6f);

  // The field is declared as Power, so the cast succeeds only if $type chose the class that was
  // created.
  auto boost = std::dynamic_pointer_cast<Boost>(holder->power);
  ASSERT_TRUE(boost);
  EXPECT_EQ(boost->level, 2);
  EXPECT_FLOAT_EQ(boost->factor, 1.5f);
  ASSERT_EQ(holder->powers->size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<Boost>((*holder->powers)[1]));

  holder->clicked.Invoke();
  EXPECT_EQ(holder->pressed, 1);
}

// The name becomes part of the test's name, so it must be unique and free of spaces. The error
// need only be a part of the message.
struct MalformedCase {
  const char* name;
  const char* json;
  const char* error;
};

class Malformed : public PrefabTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(Malformed, NamesThePlaceAndLeavesNothing) {
  size_t before = h.GetScene().ObjectCount();
  EXPECT_THAT(BuildError(GetParam().json), ::testing::HasSubstr(GetParam().error));
  // A frame is stepped before counting because destroyed objects may stay in the scene until the
  // frame ends.
  h.Step(1);
  EXPECT_EQ(h.GetScene().ObjectCount(), before);
}

// Messages about a field or component give its path from the root, with indexes counted from zero,
// as in children[0].components[0]. Stats fails as a power because it is registered as a plain
// struct, not as a class derived from Power. The count 3000000000 is above 2147483647, the largest
// 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, Malformed,
    ::testing::Values(
        MalformedCase{"UnknownComponent", R"({"children": [{"components": [{"$type": "Nope"}]}]})",
                      "children[0].components[0]: unknown component 'Nope'"},
        MalformedCase{"WrongFieldType", R"({"components": [{"$type": "Holder", "count": "three"}]})",
                      "components[0].count: expected an integer, got \"three\""},
        MalformedCase{"UnknownField", R"({"components": [{"$type": "Holder", "cuont": 3}]})",
                      "components[0].cuont: 'Holder' has no field 'cuont'"},
        MalformedCase{"MissingReference", R"({"components": [{"$type": "Holder", "other": {"ref": "ghost"}}]})",
                      "components[0].other: no object or component with id 'ghost'"},
        MalformedCase{"WrongClassKind", R"({"components": [{"$type": "Holder", "power": {"$type": "Stats"}}]})",
                      "components[0].power: this value needs a concrete $type"},
        MalformedCase{"BadLayer", R"({"layer": "Floor"})", "layer: unknown layer 'Floor'"},
        MalformedCase{"DuplicateId", R"({"id": "a", "children": [{"id": "a"}]})", "id 'a' is used twice"},
        MalformedCase{"UnknownMethod",
                      R"({"id": "r", "components": [{"$type": "Holder", "clicked": [{"target": {"ref": "r"}, "method": "Jump"}]}]})",
                      "components[0].clicked[0]: 'r' has no method 'Jump'"},
        MalformedCase{"IntegerOutOfRange", R"({"components": [{"$type": "Holder", "count": 3000000000}]})",
                      "components[0].count: integer out of range"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefabTest, ClonesHaveIndependentStateAndInternalReferencesPointToTheClone) {
  GameObject* original = Build(kPrefab);
  h.Step(1);
  GameObject* a = Instantiate(*original);
  GameObject* b = Instantiate(*original, {5, 5, 0}, Quat::Identity());
  auto* ha = a->GetComponent<Holder>();
  auto* hb = b->GetComponent<Holder>();

  // Both clones exist before one is changed, so a value still shared between them would show up in
  // the other.
  ha->stats.attack = 100;
  (*ha->powers)[0]->level = 42;
  EXPECT_EQ(hb->stats.attack, 7);
  EXPECT_EQ((*hb->powers)[0]->level, 1);
  EXPECT_NE(ha->powers, hb->powers);

  // The handle must lead to the clone's own child. A plain copy of it would still point into the
  // original.
  EXPECT_EQ(ha->other.Get(), &a->GetTransform().GetChild(0)->GetGameObject());
  EXPECT_EQ(hb->renderer.Get(), b->GetTransform().GetChild(0)->GetGameObject().GetComponent<SpriteRenderer>());
  EXPECT_FALSE(hb->other->ActiveSelf());
  EXPECT_NEAR(b->GetTransform().Position().x, 5.f, 1e-5f);

  // The authored click binding follows the clone.
  hb->clicked.Invoke();
  // Had the binding kept its old target, the original's counter would rise and this one would stay
  // at 0.
  EXPECT_EQ(hb->pressed, 1);
  EXPECT_EQ(ha->pressed, 0);
}

TEST_F(PrefabTest, CloneWakesOnlyOnceTheWholeCopyExists) {
  struct Peer : Component {
    Handle<GameObject> partner;
    bool partnerSeenInAwake = false;
    void Awake() override { partnerSeenInAwake = static_cast<bool>(partner); }
  };
  static bool registered = RegisterComponentType<Peer>(
      "PrefabTestPeer", [](FieldList<Peer>& f) { f.Field("partner", &Peer::partner); });
  ASSERT_TRUE(registered);
  GameObject* root = Build(
      R"({"components": [{"$type": "PrefabTestPeer", "partner": {"ref": "kid"}}], "children": [{"id": "kid"}]})");
  auto* peer = root->GetComponent<Peer>();
  EXPECT_TRUE(peer->partnerSeenInAwake);
  GameObject* clone = Instantiate(*root);
  EXPECT_TRUE(clone->GetComponent<Peer>()->partnerSeenInAwake);
}

}  // namespace

namespace {

class Nest : public engine::Serializable {
 public:
  // A null inner ends the chain. As the type contains itself, copying has to recurse as deep as
  // the data goes.
  std::shared_ptr<Nest> inner;
  int depth = 0;
};
CV_CLASS(Nest, engine::Serializable) {
  f.Field("inner", &Nest::inner);
  f.Field("depth", &Nest::depth);
}

TEST(SerializeCopyTest, RegisteredObjectsNestedAtAnyDepthAreCopiedAnew) {
  auto a = std::make_shared<Nest>();
  a->inner = std::make_shared<Nest>();
  a->inner->inner = std::make_shared<Nest>();
  a->inner->inner->depth = 2;
  engine::CopyContext ctx;
  std::shared_ptr<Nest> b;
  // The destination comes first and starts out null, so the copy has to create the outer object as
  // well.
  engine::Serde<std::shared_ptr<Nest>>::Copy(b, a, ctx);
  ASSERT_TRUE(b && b->inner && b->inner->inner);
  // Pointers are compared at both inner levels, because a copy that stopped after the first would
  // still share the innermost object.
  EXPECT_NE(b->inner, a->inner);
  EXPECT_NE(b->inner->inner, a->inner->inner);
  EXPECT_EQ(b->inner->inner->depth, 2);
}

}  // namespace
