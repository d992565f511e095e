// PoolManager: reuse by name, oldest first, the layer "InPool", parents, templates and layers of handed-out
// objects.
#include "core/pool_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "engine/scene/layers.h"
#include "engine/assets/prefab.h"

using namespace engine;

namespace {

// Takes objects from PoolManager and gives them back, checking which object comes out and how it
// is set up. A request looks for a returned object of the same name and makes a new one if there
// is none, then sets placement, parent and layer either way. Get asks for the same position, 90
// degree turn and scale 0.5 each time, so tests differ only in name, template and parent. The
// harness is declared before the pool pointer because members are initialized in that order and
// Instance() needs a scene.
class PoolTest : public ::testing::Test {
 protected:
  PoolTest() : pool(PoolManager::Instance()) {}

  GameObject* Get(const std::string& name, const GameObject* inObj = nullptr, Transform* parent = nullptr) {
    return pool->GetGameObject(name, inObj, parent, {1, 2, 0}, Quat::AngleZ(90), 0.5f);
  }
  Transform* PoolRoot() { return pool->GetTransform().Find("PoolRoot"); }

  Harness h{1, 1.f / 64};
  PoolManager* pool;
};

TEST_F(PoolTest, TheHolderIsTheFirstChildOfTheManagersObject) {
  ASSERT_NE(PoolRoot(), nullptr);
  EXPECT_EQ(pool->GetTransform().GetChild(0), PoolRoot());
}

TEST_F(PoolTest, AnEmptyPoolMakesANewObjectPlacedUnderTheHolder) {
  GameObject* go = Get("小球");
  EXPECT_EQ(go->Name(), "小球");
  EXPECT_TRUE(go->ActiveSelf());
  EXPECT_EQ(go->GetTransform().Parent(), PoolRoot());
  EXPECT_EQ(go->GetTransform().Position(), Vec3(1, 2, 0));
  // The angle passes through a quaternion and back, so it is compared with a tolerance where
  // position and scale are compared exactly.
  EXPECT_NEAR(go->GetTransform().Rotation().ToEuler().z, 90.f, 1e-3f);
  EXPECT_EQ(go->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(go->Layer(), LayerMask::kDefault);
}

TEST_F(PoolTest, ReturnedObjectsAreInactiveOnInPoolAndComeBackOldestFirst) {
  GameObject* first = Get("小球");
  GameObject* second = Get("小球");
  pool->AddGameObjectToPool(first);
  pool->AddGameObjectToPool(second);
  // This second return must change nothing: the list stays first, second. Otherwise the third
  // request below would hand out an object that is already in use.
  pool->AddGameObjectToPool(first);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(first->Layer(), LayerMask::NameToLayer("InPool"));
  EXPECT_EQ(Get("小球"), first);
  EXPECT_EQ(Get("小球"), second) << "the object returned twice is listed once";
  GameObject* third = Get("小球");
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(PoolTest, ReuseLooksAtTheNameAloneAndTakesTheRequestsLayer) {
  GameObject* wallTemplate = CreateGameObject("WallThing");
  wallTemplate->SetLayer(LayerMask::NameToLayer("Wall"));
  GameObject* cubeTemplate = CreateGameObject("CubeThing");
  cubeTemplate->SetLayer(LayerMask::NameToLayer("Cube"));

  GameObject* made = Get("Particle", wallTemplate);
  // The copy takes the requested name and not the template's. That name is also what it is filed
  // under on return.
  EXPECT_EQ(made->Name(), "Particle");
  EXPECT_EQ(made->Layer(), LayerMask::NameToLayer("Wall"));
  pool->AddGameObjectToPool(made);
  // The wall copy serves a cube request because both ask for "Particle"; only its layer is changed
  // to fit. Templates whose objects must not be mixed need different names.
  EXPECT_EQ(Get("Particle", cubeTemplate), made) << "another template's object is reused";
  EXPECT_EQ(made->Layer(), LayerMask::NameToLayer("Cube"));
  pool->AddGameObjectToPool(made);
  EXPECT_EQ(Get("Particle"), made);
  EXPECT_EQ(made->Layer(), LayerMask::kDefault) << "without a template: layer 0 whatever it had";
}

TEST_F(PoolTest, AnObjectFromATemplateIsACopyUnderTheParentAtTheWorldPlacement) {
  GameObject* ballTemplate = CreateGameObject("Template");
  CreateGameObject("Trail", &ballTemplate->GetTransform());
  GameObject* field = CreateGameObject("Field");
  // The parent is moved off the origin to tell world from local placement: the ball's world
  // position (1, 2, 0) is (-9, 2, 0) relative to this parent.
  field->GetTransform().SetPosition({10, 0, 0});
  GameObject* ball = Get("小球", ballTemplate, &field->GetTransform());
  EXPECT_NE(ball, ballTemplate);
  EXPECT_EQ(ball->GetTransform().Parent(), &field->GetTransform());
  EXPECT_EQ(ball->GetTransform().Position(), Vec3(1, 2, 0));
  EXPECT_EQ(ball->GetTransform().ChildCount(), 1u);
}

TEST_F(PoolTest, AReusedObjectKeepsARequestedParentItAlreadyHasAndGoesUnderTheHolderWithoutOne) {
  GameObject* field = CreateGameObject("Field");
  GameObject* go = Get("小球", nullptr, &field->GetTransform());
  pool->AddGameObjectToPool(go);
  EXPECT_EQ(go->GetTransform().Parent(), &field->GetTransform()) << "a returned object keeps its parent";
  EXPECT_EQ(Get("小球", nullptr, &field->GetTransform()), go);
  EXPECT_EQ(go->GetTransform().Parent(), &field->GetTransform());
  pool->AddGameObjectToPool(go);
  EXPECT_EQ(Get("小球"), go);
  // A request without a parent moves the object back under the holder, and its world position is
  // set again.
  EXPECT_EQ(go->GetTransform().Parent(), PoolRoot());
  EXPECT_EQ(go->GetTransform().Position(), Vec3(1, 2, 0));
}

TEST_F(PoolTest, AnObjectDestroyedWhilePooledIsSkipped) {
  GameObject* field = CreateGameObject("GameScene");
  GameObject* gone = Get("小球", nullptr, &field->GetTransform());
  GameObject* kept = Get("小球");
  // The doomed object is returned first and so stands ahead of the other. The request has to pass
  // over its entry to reach the live one.
  pool->AddGameObjectToPool(gone);
  pool->AddGameObjectToPool(kept);
  Destroy(field);
  h.Step();
  EXPECT_EQ(Get("小球"), kept);
}

}  // namespace
