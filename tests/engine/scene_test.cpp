// Scene objects: hierarchy, transforms, activity, layers and tags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "engine/scene/layers.h"

using namespace engine;

namespace {

// Checks how scene objects behave through their public calls: placement under parents, sibling
// order, activity, component search, layers, tags, unloading and change notices. Each test gets a
// new harness and scene from the fixture, so root and object counts start from nothing. World
// values are worked out from a chain of local ones, so the tests set local values on a parent and
// read the results from its children.
constexpr float kEps = 1e-5f;

void ExpectNear(Vec3 a, Vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class SceneTest : public ::testing::Test {
 protected:
  Harness h{1};
  // Refers into the harness, which must therefore be declared first and outlive it.
  Scene& s = h.GetScene();
};

TEST_F(SceneTest, WorldPlacementComposesParentRotationScaleAndPosition) {
  GameObject* parent = s.CreateGameObject("parent");
  parent->GetTransform().SetLocalPosition({2, 3, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  GameObject* child = s.CreateGameObject("child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({1, 0, 0});

  // Scale comes first, then rotation, then position: (1, 0) grows to (2, 0), turns to (0, 2) and
  // moves by (2, 3) to (2, 5).
  ExpectNear(child->GetTransform().Position(), {2, 5, 0});
  ExpectNear(child->GetTransform().Up(), {-1, 0, 0});
  ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});

  child->GetTransform().SetPosition({0, 0, 0});
  // The inverse undoes these steps in reverse: (-2, -3) turns back to (-3, 2) and is halved to
  // (-1.5, 1).
  ExpectNear(child->GetTransform().LocalPosition(), {-1.5f, 1, 0});
}

// Unturned, unscaled chains shift without matrix products; a turn anywhere above takes the general way, and
// every read after a change of any ancestor sees it, however deep and however often it was read before.
TEST_F(SceneTest, PlacementsFollowEveryChangeOfAnAncestorOnBothWays) {
  Transform& root = s.CreateGameObject("root")->GetTransform();
  Transform& mid = s.CreateGameObject("mid", &root)->GetTransform();
  Transform& leaf = s.CreateGameObject("leaf", &mid)->GetTransform();
  root.SetLocalPosition({1.5f, -2.25f, 0});
  mid.SetLocalPosition({0.5f, 1, 0});
  leaf.SetLocalPosition({0.25f, 0.125f, 0});
  EXPECT_EQ(leaf.Position(), Vec3(2.25f, -1.125f, 0));
  for (int i = 1; i <= 3; ++i) {
    root.SetLocalPosition({1.5f + float(i), -2.25f, 0});
    EXPECT_EQ(leaf.Position(), Vec3(2.25f + float(i), -1.125f, 0)) << "move " << i;
  }
  mid.SetLocalEulerAngles({0, 0, 90});
  ExpectNear(leaf.Position(), {5 - 0.125f, -1.25f + 0.25f, 0});
  ExpectNear(leaf.Up(), {-1, 0, 0});
  leaf.SetPosition({0, 0, 0});
  ExpectNear(leaf.Position(), {0, 0, 0});
  mid.SetLocalRotation(Quat::Identity());
  mid.SetLocalScale({2, 2, 2});
  leaf.SetLocalPosition({1, 1, 0});
  ExpectNear(leaf.Position(), {7, 0.75f, 0});
  ExpectNear(leaf.LossyScale(), {2, 2, 2});
  mid.SetLocalScale({1, 1, 1});
  EXPECT_EQ(leaf.Position(), Vec3(6, -0.25f, 0));
  // Setting a world position under a shifted parent and reading it back gives it exactly.
  leaf.SetPosition({-0.75f, 3.5f, 0});
  EXPECT_EQ(leaf.Position(), Vec3(-0.75f, 3.5f, 0));
  EXPECT_EQ(leaf.LocalPosition(), Vec3(-0.75f - 5.f, 3.5f + 1.25f, 0));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
  GameObject* a = s.CreateGameObject("a");
  a->GetTransform().SetLocalPosition({5, 0, 0});
  a->GetTransform().SetLocalEulerAngles({0, 0, 30});
  GameObject* b = s.CreateGameObject("b");
  b->GetTransform().SetLocalPosition({1, 1, 0});
  b->GetTransform().SetLocalEulerAngles({0, 0, 45});

  // By default the local values are rewritten to hold the world placement, so the local angle
  // becomes 45 - 30 = 15.
  b->GetTransform().SetParent(&a->GetTransform());
  ExpectNear(b->GetTransform().Position(), {1, 1, 0});
  EXPECT_NEAR(b->GetTransform().Rotation().ToEuler().z, 45.f, 1e-3f);
  EXPECT_NEAR(b->GetTransform().LocalEulerAngles().z, 15.f, 1e-3f);

  GameObject* c = s.CreateGameObject("c");
  c->GetTransform().SetLocalPosition({1, 0, 0});
  // Passing false keeps the local values instead, so the object moves in the world along with its
  // new parent's frame.
  c->GetTransform().SetParent(&a->GetTransform(), false);
  ExpectNear(c->GetTransform().LocalPosition(), {1, 0, 0});
  // Reparented objects leave the list of roots, which leaves just a.
  EXPECT_EQ(s.Roots().size(), 1u);
}

TEST_F(SceneTest, EulerAnglesLoweredStepByStepTurnClockwise) {
  Transform& t = s.CreateGameObject("knob")->GetTransform();
  for (int i = 0; i < 3; ++i) {
    // Each round reads the angle back before lowering it, so the conversion from rotation to
    // angles must survive repeated use. Three steps of -40 give -120, which reads as 240.
    Vec3 e = t.LocalEulerAngles();
    e.z -= 40;
    t.SetLocalEulerAngles(e);
  }
  EXPECT_NEAR(t.LocalEulerAngles().z, 240.f, 1e-3f);
  ExpectNear(t.Up(), {std::sin(120 * kDeg2Rad), std::cos(120 * kDeg2Rad), 0}, 1e-5f);
}

TEST_F(SceneTest, ChildOrderAndFirstSibling) {
  GameObject* root = s.CreateGameObject("root");
  for (const char* n : {"x", "y", "z"}) s.CreateGameObject(n, &root->GetTransform());
  Transform& rt = root->GetTransform();
  // The others keep their relative order and move up by one: x, y, z becomes z, x, y.
  rt.GetChild(2)->SetAsFirstSibling();
  EXPECT_EQ(rt.GetChild(0)->GetGameObject().Name(), "z");
  EXPECT_EQ(rt.GetChild(1)->GetGameObject().Name(), "x");
  EXPECT_EQ(rt.Find("y")->SiblingIndex(), 2u);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryAncestor) {
  GameObject* a = s.CreateGameObject("a");
  GameObject* b = s.CreateGameObject("b", &a->GetTransform());
  GameObject* c = s.CreateGameObject("c", &b->GetTransform());
  b->SetActive(false);
  // Switching off a parent leaves the child's own flag alone, so the child returns by itself once
  // no ancestor is inactive.
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_FALSE(c->ActiveInHierarchy());
  a->SetActive(false);
  b->SetActive(true);
  EXPECT_FALSE(c->ActiveInHierarchy());
  // With no parent left, the inactive a no longer counts.
  c->GetTransform().SetParent(nullptr);
  EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST_F(SceneTest, GetComponentInChildrenSearchesPreOrderAndSkipsInactive) {
  struct Marker : Component {
    int id = 0;
  };
  GameObject* root = s.CreateGameObject("root");
  GameObject* hidden = s.CreateGameObject("hidden", &root->GetTransform());
  hidden->AddComponent<Marker>()->id = 1;
  hidden->SetActive(false);
  GameObject* shown = s.CreateGameObject("shown", &root->GetTransform());
  shown->AddComponent<Marker>()->id = 2;
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
  // With inactive objects included, the hidden child wins because it was created first and so
  // comes earlier in the search.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true)->id, 1);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(SceneTest, LayersAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  for (const char* name : {"UI", "Wall", "Cube", "InPool"}) {
    int layer = LayerMask::NameToLayer(name);
    ASSERT_GT(layer, 0) << name;
    EXPECT_EQ(LayerMask::LayerToName(layer), name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  uint32_t mask = LayerMask::GetMask({"Wall", "Cube", "Nope"});
  EXPECT_EQ(mask,
            LayerMask::Bit(LayerMask::NameToLayer("Wall")) | LayerMask::Bit(LayerMask::NameToLayer("Cube")));
}

TEST_F(SceneTest, TagsCompareExactly) {
  GameObject* go = s.CreateGameObject("block");
  EXPECT_TRUE(go->CompareTag("Untagged"));
  go->SetTag("Cube");
  EXPECT_TRUE(go->CompareTag("Cube"));
  EXPECT_FALSE(go->CompareTag("cube"));
}

TEST_F(SceneTest, UnloadKeepsObjectsMarkedToSurvive) {
  GameObject* keep = s.CreateGameObject("keep");
  keep->MarkDontDestroyOnLoad();
  Handle<GameObject> gone(s.CreateGameObject("gone"));
  s.UnloadNonPersistent();
  // The handle is checked after a frame has run, and it must then read as empty rather than point
  // at the removed object.
  h.Step(1);
  EXPECT_FALSE(gone);
  EXPECT_EQ(s.ObjectCount(), 1u);
}

TEST_F(SceneTest, WatchersHearOfChangesToAnyAncestor) {
  struct Watcher : Component {
    int changes = 0;
    // A component has to ask for these notices. The watcher does so for its own transform, yet it
    // also hears of moves made to the root.
    void Awake() override { WatchTransform(); }
    void OnTransformChanged() override { ++changes; }
  };
  GameObject* root = s.CreateGameObject("root");
  GameObject* leaf = s.CreateGameObject("leaf", &root->GetTransform());
  auto* w = leaf->AddComponent<Watcher>();
  (void)leaf->GetTransform().Position();  // settle
  root->GetTransform().SetLocalPosition({0, -1, 0});
  EXPECT_EQ(w->changes, 1);
  (void)leaf->GetTransform().Position();
  // The position was read again after the first move, so this move is a new change and brings
  // exactly one more call.
  root->GetTransform().SetLocalPosition({0, -2, 0});
  EXPECT_EQ(w->changes, 2);
}

}  // namespace
