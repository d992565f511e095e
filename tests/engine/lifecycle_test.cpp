// The order of lifecycle calls, and destruction at the end of the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/harness.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Runs small scenes frame by frame through Harness and compares the lifecycle calls they make, in
// order, with an expected list. Recorder components append "tag:Call" entries to the vector
// g_events points at, which belongs to the running fixture. A test acts on the scene, steps some
// frames and then takes the log, which also empties it, so a comparison covers just what happened
// since the last Take(). Some cases push markers such as "-" into the same log to show on which
// side of a step a call came.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  // Runs after "Update" is noted, so whatever the hook causes is logged behind the update that
  // caused it.
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // Calling an empty std::function throws std::bad_function_call, so a recorder without a hook
    // has to skip it.
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (g_events) g_events->push_back(tag_ + ":" + what);
  }
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 public:
  // Members are built before this body runs, so the vector already exists when recorders can first
  // reach it.
  LifecycleTest() { g_events = &events; }
  // The members outlive this body: h is destroyed next, then events, and the teardown calls of h
  // go unlogged.
  ~LifecycleTest() override { g_events = nullptr; }
  // Moves the log out and leaves the same vector behind, empty, so g_events stays valid and
  // recording goes on.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
  Harness h{1};
};

// What act leaves in the log is compared with expected; entries it takes itself are not checked.
struct OrderCase {
  const char* name;
  std::function<void(LifecycleTest&, Scene&)> act;
  std::vector<std::string> expected;
};

class LifecycleOrder : public LifecycleTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LifecycleOrder, CallsComeInTheDocumentedOrder) {
  GetParam().act(*this, h.GetScene());
  EXPECT_THAT(Take(), ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(
        OrderCase{"CreatedActive",
                  [](LifecycleTest& f, Scene& s) {
                    s.CreateGameObject("a")->AddComponent<Recorder>("a");
                    f.h.Step(2);
                  },
                  {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update"}},
        OrderCase{"CreatedInactiveThenActivated",
                  [](LifecycleTest& f, Scene& s) {
                    GameObject* go = s.CreateGameObject("a");
                    go->SetActive(false);
                    go->AddComponent<Recorder>("a");
                    f.h.Step(1);
                    g_events->push_back("-");
                    go->SetActive(true);
                    f.h.Step(1);
                  },
                  {"-", "a:Awake", "a:OnEnable", "a:Start", "a:Update"}},
        OrderCase{"ParentDeactivatedAndReactivated",
                  [](LifecycleTest& f, Scene& s) {
                    GameObject* parent = s.CreateGameObject("p");
                    parent->AddComponent<Recorder>("p");
                    GameObject* child = s.CreateGameObject("c", &parent->GetTransform());
                    child->AddComponent<Recorder>("c");
                    f.h.Step(1);
                    parent->SetActive(false);
                    f.h.Step(1);
                    parent->SetActive(true);
                  },
                  {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "p:Start", "c:Start", "p:Update",
                   "c:Update", "p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}},
        OrderCase{"DestroyedHierarchy",
                  [](LifecycleTest& f, Scene& s) {
                    GameObject* parent = s.CreateGameObject("p");
                    parent->AddComponent<Recorder>("p");
                    GameObject* child = s.CreateGameObject("c", &parent->GetTransform());
                    child->AddComponent<Recorder>("c");
                    f.h.Step(1);
                    f.Take();
                    Destroy(parent);
                    g_events->push_back("-");
                    f.h.Step(1);
                  },
                  // Still updated in the frame of its destruction; disabled as a whole, then destroyed.
                  {"-", "p:Update", "c:Update", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}},
        OrderCase{"AddedAtRunTimeWakesAtOnce",
                  [](LifecycleTest& f, Scene& s) {
                    GameObject* go = s.CreateGameObject("a");
                    auto* first = go->AddComponent<Recorder>("a");
                    first->onUpdate = [go, first] {
                      first->onUpdate = nullptr;
                      go->AddComponent<Recorder>("b");
                      g_events->push_back("added");
                    };
                    f.h.Step(2);
                  },
                  // Added during the update phase: woken at once, started and updated from the next frame.
                  {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "b:Awake", "b:OnEnable", "added",
                   "b:Start", "a:Update", "b:Update"}},
        OrderCase{"NeverActiveNeverWakesNorIsDestroyed",
                  [](LifecycleTest& f, Scene& s) {
                    GameObject* go = s.CreateGameObject("a");
                    go->SetActive(false);
                    go->AddComponent<Recorder>("a");
                    Destroy(go);
                    f.h.Step(1);
                  },
                  {}},
        OrderCase{"StartIsInCreationOrderNotWakeOrder",
                  [](LifecycleTest& f, Scene& s) {
                    GameObject* late = s.CreateGameObject("late");
                    late->SetActive(false);
                    late->AddComponent<Recorder>("x");
                    s.CreateGameObject("early")->AddComponent<Recorder>("y");
                    late->SetActive(true);
                    f.h.Step(1);
                  },
                  {"y:Awake", "y:OnEnable", "x:Awake", "x:OnEnable", "x:Start", "y:Start", "x:Update",
                   "y:Update"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LifecycleTest, DestroyedObjectStaysReachableUntilTheFrameEnds) {
  GameObject* go = h.GetScene().CreateGameObject("victim");
  auto* rec = go->AddComponent<Recorder>("v");
  // Handles turn false once their target is gone, so they can be tested after the step, when go
  // and rec must no longer be used.
  Handle<GameObject> objectHandle(go);
  Handle<Recorder> componentHandle(rec);
  h.Step(1);

  Destroy(go);
  EXPECT_TRUE(objectHandle);
  EXPECT_TRUE(componentHandle);
  EXPECT_TRUE(go->IsDestroyPending());
  // An object waiting for destruction still counts until the frame ends.
  EXPECT_EQ(h.GetScene().ObjectCount(), 1u);

  h.Step(1);
  EXPECT_FALSE(objectHandle);
  EXPECT_FALSE(componentHandle);
  EXPECT_EQ(h.GetScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyDuringUpdateKeepsTheObjectAliveForTheRestOfTheFrame) {
  GameObject* a = h.GetScene().CreateGameObject("a");
  auto* killer = a->AddComponent<Recorder>("a");
  GameObject* b = h.GetScene().CreateGameObject("b");
  b->AddComponent<Recorder>("b");
  Handle<GameObject> hb(b);
  h.Step(1);
  Take();
  // a was created before b and updates first, so b is already marked when its own turn comes. The
  // hook holds a plain pointer to b, so only one more frame may run.
  killer->onUpdate = [b] { Destroy(b); };
  h.Step(1);
  // b was destroyed by a's update yet still had its own update in that frame.
  EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Update", "b:OnDisable", "b:OnDestroy"));
  EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  GameObject* go = h.GetScene().CreateGameObject("a");
  auto* first = go->AddComponent<Recorder>("a");
  go->AddComponent<Recorder>("b");
  h.Step(1);
  Take();
  // Destroys the component alone: it still gets its update in this frame, then leaves, while "b"
  // gets no OnDisable and the object keeps one Recorder.
  Destroy(first);
  h.Step(1);
  EXPECT_THAT(Take(), ElementsAre("a:Update", "b:Update", "a:OnDisable", "a:OnDestroy"));
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, AFailingCallIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   protected:
    void Update() override { throw std::runtime_error("boom"); }
  };
  LogCapture log;
  // Created before "good", so its exception comes first in the frame and would cut off the
  // recorder's update if it were not caught per call.
  h.GetScene().CreateGameObject("bad")->AddComponent<Thrower>();
  h.GetScene().CreateGameObject("good")->AddComponent<Recorder>("g");
  h.Step(2);
  // One error for each of the two frames: a component that threw is still updated in the next
  // frame.
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("boom"));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("'bad'"));
  EXPECT_THAT(Take(), ElementsAre("g:Awake", "g:OnEnable", "g:Start", "g:Update", "g:Update"));
}

TEST_F(LifecycleTest, ObjectsMadeInStartStartInTheSamePhase) {
  class Spawner : public Component {
   protected:
    // The new object gets Start and Update within the same single step, unlike a component added
    // during the update phase, which waits for the next frame.
    void Start() override { CreateGameObject("spawned")->AddComponent<Recorder>("s"); }
  };
  h.GetScene().CreateGameObject("spawner")->AddComponent<Spawner>();
  h.Step(1);
  EXPECT_THAT(Take(), ElementsAre("s:Awake", "s:OnEnable", "s:Start", "s:Update"));
}

TEST_F(LifecycleTest, WakeBatchWakesATreeAfterItIsBuilt) {
  Scene& s = h.GetScene();
  {
    // Holds wakes back until it is destroyed at the closing brace. Without it the root would wake
    // before its child exists, and "built" would not come first.
    Scene::WakeBatch batch(s);
    GameObject* root = s.CreateGameObject("root");
    root->AddComponent<Recorder>("r");
    GameObject* child = s.CreateGameObject("child", &root->GetTransform());
    child->AddComponent<Recorder>("c");
    g_events->push_back("built");
  }
  EXPECT_THAT(Take(), ElementsAre("built", "r:Awake", "r:OnEnable", "c:Awake", "c:OnEnable"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveObjects) {
  GameObject* off = h.GetScene().CreateGameObject("off");
  off->AddComponent<Recorder>("off");
  // This recorder exists and has been awake, so a search that ignored the active state would
  // return it instead of null.
  off->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  auto* on = h.GetScene().CreateGameObject("on")->AddComponent<Recorder>("on");
  EXPECT_EQ(FindObjectOfType<Recorder>(), on);
}

TEST_F(LifecycleTest, SceneTeardownDestroysEverythingThatWoke) {
  {
    // A second harness with a shorter life than the fixture, so its teardown happens while
    // g_events is still set and can be seen in the log.
    Harness local{2};
    local.GetScene().CreateGameObject("a")->AddComponent<Recorder>("a");
    local.Step(1);
    // Leaves only the teardown calls for the comparison below.
    Take();
  }
  EXPECT_THAT(Take(), ElementsAre("a:OnDisable", "a:OnDestroy"));
}

// Has only Awake, Start and OnDestroy: the passes stop calling anything on it once it has been enabled and
// disabled once, yet it still reads as enabled exactly while its object is active.
class Quiet : public Component {
 public:
  explicit Quiet(std::string tag) : tag_(std::move(tag)) {}

 protected:
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (g_events) g_events->push_back(tag_ + ":" + what);
  }
  std::string tag_;
};

TEST_F(LifecycleTest, ComponentsWithoutEnableCallsFollowTheirObjectThroughToggles) {
  GameObject* root = h.GetScene().CreateGameObject("root");
  GameObject* child = h.GetScene().CreateGameObject("child", &root->GetTransform());
  auto* quiet = root->AddComponent<Quiet>("q");
  auto* quietChild = child->AddComponent<Quiet>("qc");
  h.Step(1);
  for (int i = 0; i < 3; ++i) {
    root->SetActive(false);
    EXPECT_FALSE(quiet->IsActiveAndEnabled());
    EXPECT_FALSE(quietChild->IsActiveAndEnabled());
    root->SetActive(true);
    EXPECT_TRUE(quiet->IsActiveAndEnabled());
    EXPECT_TRUE(quietChild->IsActiveAndEnabled());
    EXPECT_FALSE(root->GetTransform().IsActiveAndEnabled());
  }
  // A component with enable calls joins the quiet ones: it gets all of its calls, and so do later ones.
  Take();
  root->AddComponent<Recorder>("r");
  root->SetActive(false);
  child->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(quiet->IsActiveAndEnabled());
  EXPECT_FALSE(quietChild->IsActiveAndEnabled());
  child->SetActive(true);
  child->AddComponent<Recorder>("rc");
  root->SetActive(false);
  EXPECT_THAT(Take(), ElementsAre("r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "rc:Awake",
                                  "rc:OnEnable", "r:OnDisable", "rc:OnDisable"));
  // Destroyed while its object is off, the quiet component goes with OnDestroy alone; the object turns on
  // without it.
  Destroy(quietChild);
  h.Step(1);
  root->SetActive(true);
  h.Step(1);
  EXPECT_THAT(Take(), ElementsAre("qc:OnDestroy", "r:OnEnable", "rc:OnEnable", "r:Start", "rc:Start",
                                  "r:Update", "rc:Update"));
  EXPECT_TRUE(quiet->IsActiveAndEnabled());
}

}  // namespace
