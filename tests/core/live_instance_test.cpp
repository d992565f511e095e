// LiveInstance<T>: who holds the place that T::Instance() reads as instances wake and are destroyed.
#include "core/live_instance.h"

#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// A screen-like kind: the newest that woke is the instance.
class NewestProbe : public Component {
 public:
  static NewestProbe* Instance() { return LiveInstance<NewestProbe>::Get(); }

 protected:
  void Awake() override { LiveInstance<NewestProbe>::Hold(this); }
  void OnDestroy() override { LiveInstance<NewestProbe>::Release(this); }
};

// A start-up-like kind: the first keeps the place, later ones remove themselves.
class FirstProbe : public Component {
 public:
  static FirstProbe* Instance() { return LiveInstance<FirstProbe>::Get(); }
  bool refused = false;

 protected:
  void Awake() override {
    if (!LiveInstance<FirstProbe>::HoldFirst(this)) {
      refused = true;
      Destroy(&GetGameObject());
    }
  }
};

template <class T>
T* Make(const char* name) {
  return CreateGameObject(name)->AddComponent<T>();
}

class LiveInstanceTest : public ::testing::Test {
 protected:
  Harness h{1, 1.f / 60};
};

TEST_F(LiveInstanceTest, TheNewestHoldsAndOnlyTheHeldOneClearsThePlace) {
  EXPECT_EQ(NewestProbe::Instance(), nullptr);
  NewestProbe* first = Make<NewestProbe>("first");
  EXPECT_EQ(NewestProbe::Instance(), first);
  NewestProbe* second = Make<NewestProbe>("second");
  EXPECT_EQ(NewestProbe::Instance(), second);

  Destroy(&first->GetGameObject());
  h.Step();
  EXPECT_EQ(NewestProbe::Instance(), second) << "an earlier one going leaves the newer one in place";

  Destroy(&second->GetGameObject());
  EXPECT_EQ(NewestProbe::Instance(), second) << "a destroyed object stays until the end of the frame";
  h.Step();
  EXPECT_EQ(NewestProbe::Instance(), nullptr);
}

TEST_F(LiveInstanceTest, AnInstanceHeldByHandIsGoneWithItsObject) {
  // As a test holds a service that never wakes.
  GameObject* go = CreateGameObject("held by hand");
  go->SetActive(false);
  NewestProbe* probe = go->AddComponent<NewestProbe>();
  LiveInstance<NewestProbe>::Hold(probe);
  EXPECT_EQ(NewestProbe::Instance(), probe);
  Destroy(go);
  h.Step();
  EXPECT_EQ(NewestProbe::Instance(), nullptr);
}

TEST_F(LiveInstanceTest, TheFirstKeepsThePlaceUntilItIsGone) {
  FirstProbe* first = Make<FirstProbe>("first");
  FirstProbe* later = Make<FirstProbe>("later");
  EXPECT_EQ(FirstProbe::Instance(), first);
  EXPECT_FALSE(first->refused);
  EXPECT_TRUE(later->refused);
  EXPECT_TRUE(LiveInstance<FirstProbe>::HoldFirst(first)) << "the one held is accepted again";
  h.Step();
  EXPECT_EQ(FirstProbe::Instance(), first);

  Destroy(&first->GetGameObject());
  h.Step();
  EXPECT_EQ(FirstProbe::Instance(), nullptr);
  FirstProbe* next = Make<FirstProbe>("next");
  EXPECT_EQ(FirstProbe::Instance(), next);
  EXPECT_FALSE(next->refused);
}

}  // namespace
