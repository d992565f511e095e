// Colliders on scene objects: what takes part in a cast and where it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "engine/scene/layers.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

// Checks which colliders a physics cast can hit and where it meets them, mostly by sweeping a
// small circle straight down from y = 5. Block puts a box on a named layer and Down casts at a
// given x against a layer mask, so a test can change the transform, layer, active state or
// lifetime between two casts and compare the results. gtest builds the fixture anew for each test,
// so no collider carries over.
class ColliderTest : public ::testing::Test {
 protected:
  GameObject* Block(const char* name, Vec3 pos, const char* layer = "Cube") {
    GameObject* go = h.GetScene().CreateGameObject(name);
    go->SetLayer(LayerMask::NameToLayer(layer));
    go->GetTransform().SetPosition(pos);
    go->AddComponent<BoxCollider2D>();
    return go;
  }
  RaycastHit2D Down(float x, uint32_t mask) { return Physics2D::CircleCast({x, 5}, 0.25f, {0, -1}, 20, mask); }

  Harness h{1};
  uint32_t cubes = LayerMask::GetMask({"Cube"});
  uint32_t walls = LayerMask::GetMask({"Wall"});
};

TEST_F(ColliderTest, ACastFindsTheNearestColliderOnTheMaskAndItsObject) {
  GameObject* low = Block("low", {0, -3, 0});
  GameObject* high = Block("high", {0, 1, 0});
  // The wall lies in the path above both cubes, so the mask alone keeps the first cast from
  // stopping here.
  Block("wall", {0, 3, 0}, "Wall");
  RaycastHit2D hit = Down(0, cubes);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), high);
  // Distance is the travel of the circle's centre: the box top is at 1.5 and the radius is 0.25,
  // which leaves 3.25.
  EXPECT_NEAR(hit.distance, 5 - 1.5f - 0.25f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-6f);
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);
  EXPECT_EQ(Down(0, walls).gameObject()->Name(), "wall");
  (void)low;
}

TEST_F(ColliderTest, OnlyObjectsActiveInTheHierarchyTakePart) {
  GameObject* parent = h.GetScene().CreateGameObject("row");
  GameObject* child = Block("block", {0, 0, 0});
  child->GetTransform().SetParent(&parent->GetTransform());
  EXPECT_TRUE(Down(0, cubes));
  parent->SetActive(false);
  EXPECT_FALSE(Down(0, cubes));
  parent->SetActive(true);
  EXPECT_TRUE(Down(0, cubes));

  GameObject* never = h.GetScene().CreateGameObject("never");
  // The object goes inactive before it gets its collider, and the cast uses the full mask so that
  // no layer can explain the miss.
  never->SetActive(false);
  never->GetTransform().SetPosition({2, 0, 0});
  never->AddComponent<BoxCollider2D>();
  EXPECT_FALSE(Down(2, LayerMask::All()));
}

TEST_F(ColliderTest, CollidersFollowTheirObjectParentAndLayer) {
  GameObject* spawner = h.GetScene().CreateGameObject("spawner");
  GameObject* block = Block("block", {1, 5, 0});
  block->GetTransform().SetParent(&spawner->GetTransform());
  EXPECT_NEAR(Down(1, cubes).distance, 0.f, 1e-6f);  // starts inside
  spawner->GetTransform().SetPosition({0, -6, 0});    // the whole field moves down
  // The block is now at y = -1 with its top at -0.5, so the centre travels 5.25. No frame is
  // stepped between the move and the cast.
  EXPECT_NEAR(Down(1, cubes).distance, 5 - (-1 + 0.5f) - 0.25f, 1e-5f);
  block->SetLayer(LayerMask::NameToLayer("InPool"));
  EXPECT_FALSE(Down(1, cubes));
}

TEST_F(ColliderTest, TurnedAndScaledBoxes) {
  GameObject* go = Block("diamond", {0, 0, 0});
  go->GetTransform().SetLocalEulerAngles({0, 0, 45});
  // A side of 2 turned by 45 degrees has a half-diagonal of sqrt(2), so the ray meets the corner
  // at about y = 1.414.
  go->GetTransform().SetLocalScale({2, 2, 1});
  RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -1}, 20, cubes);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, std::sqrt(2.f), 1e-4f);
}

TEST_F(ColliderTest, ADestroyedColliderCountsUntilTheFrameEnds) {
  GameObject* go = Block("doomed", {0, 0, 0});
  Destroy(go);
  EXPECT_TRUE(Down(0, cubes));
  h.Step(1);
  EXPECT_FALSE(Down(0, cubes));
  EXPECT_EQ(Physics2D::ColliderCount(), 0u);
}

}  // namespace
