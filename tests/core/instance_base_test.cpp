// InstanceBase<T>: found among active objects, else created on the start-up component's object, cached until
// any manager of the kind is destroyed.
#include "core/instance_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/main_manager.h"
#include "engine/loop/harness.h"

using namespace engine;

namespace {

// Runs ProbeManager::Instance() against a scene on a Harness and checks which object the returned
// manager sits on. The fixture resets this counter and wakes a MainManager before each of its
// tests, so a newly created probe has an object to go on; the last test leaves MainManager out and
// looks at the holder used instead. This counter adds up Initialize calls over all probes while
// initializeCalls belongs to one, and together they tell a cached or found manager from a new one.
int g_initializations = 0;

class ProbeManager : public InstanceBase<ProbeManager> {
 public:
  int initializeCalls = 0;

 protected:
  void Initialize() override {
    ++initializeCalls;
    ++g_initializations;
  }
};

class InstanceBaseTest : public ::testing::Test {
 protected:
  InstanceBaseTest() {
    g_initializations = 0;
    GameObject* go = CreateGameObject("Main");
    go->AddComponent<MainManager>();
    h.Step();
  }
  GameObject& MainObject() { return MainManager::Instance()->GetGameObject(); }

  Harness h{1, 1.f / 64};
};

TEST_F(InstanceBaseTest, TheFirstRequestCreatesTheManagerOnTheStartUpObjectAndItHasInitialized) {
  ProbeManager* m = ProbeManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->initializeCalls, 1) << "Initialize runs before the request returns";
  EXPECT_EQ(&m->GetGameObject(), &MainObject());
  EXPECT_EQ(ProbeManager::Instance(), m);
  EXPECT_EQ(g_initializations, 1);
}

TEST_F(InstanceBaseTest, TheCachedManagerIsReturnedWithoutSearching) {
  GameObject* holder = CreateGameObject("Holder");
  ProbeManager* placed = holder->AddComponent<ProbeManager>();
  ASSERT_EQ(ProbeManager::Instance(), placed);
  // A search would skip it now and create another one.
  holder->SetActive(false);
  EXPECT_EQ(ProbeManager::Instance(), placed);
  EXPECT_EQ(g_initializations, 1);
}

TEST_F(InstanceBaseTest, AManagerOnAnInactiveObjectIsNotFound) {
  GameObject* holder = CreateGameObject("Holder");
  holder->AddComponent<ProbeManager>();
  holder->SetActive(false);
  ProbeManager* m = ProbeManager::Instance();
  EXPECT_EQ(&m->GetGameObject(), &MainObject());
  // One count comes from the placed probe, which woke in AddComponent while its holder was still
  // active, and one from the probe created on the "Main" object.
  EXPECT_EQ(g_initializations, 2) << "the placed one woke too; each manager initializes once";
}

TEST_F(InstanceBaseTest, DestroyingAnyManagerOfTheKindClearsTheCache) {
  GameObject* a = CreateGameObject("A");
  ProbeManager* first = a->AddComponent<ProbeManager>();
  GameObject* b = CreateGameObject("B");
  ProbeManager* other = b->AddComponent<ProbeManager>();
  ASSERT_EQ(ProbeManager::Instance(), first);
  // The one that goes is not the cached one; the cache is cleared all the same.
  Destroy(other);
  h.Step();
  // With the first probe's object off, a search cannot find it, so getting it back here could mean
  // only that the cache still held it.
  a->SetActive(false);
  ProbeManager* next = ProbeManager::Instance();
  EXPECT_NE(next, first);
  EXPECT_EQ(&next->GetGameObject(), &MainObject());
}

TEST_F(InstanceBaseTest, AfterDestructionTheNextRequestFindsAnotherLiveOne) {
  ProbeManager* created = ProbeManager::Instance();
  GameObject* spare = CreateGameObject("Spare");
  ProbeManager* placed = spare->AddComponent<ProbeManager>();
  Destroy(created);
  h.Step();
  EXPECT_EQ(ProbeManager::Instance(), placed);
}

TEST(InstanceBaseWithoutStartUp, ManagersGoOnAHolderThatSurvivesSceneLoads) {
  Harness h(1, 1.f / 64);
  ASSERT_FALSE(MainManager::Instance());
  ProbeManager* m = ProbeManager::Instance();
  GameObject& holder = m->GetGameObject();
  EXPECT_EQ(holder.Name(), "Managers");
  EXPECT_EQ(holder.GetTransform().Parent(), nullptr);
  EXPECT_TRUE(holder.SurvivesSceneLoad());
  EXPECT_EQ(m->initializeCalls, 1);
}

}  // namespace
