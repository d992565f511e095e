// Events: authored bindings and code listeners, the same for both kinds of event.
#include "engine/scene/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/harness.h"
#include "engine/serialize/serialize.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>* g_calls = nullptr;

class Bell : public Component {
 public:
  void Ring() { g_calls->push_back("bound Ring"); }
  void Say(const std::string& s) { g_calls->push_back("bound Say " + s); }
};
CV_COMPONENT(Bell) {
  f.Method("Ring", &Bell::Ring);
  f.Method("Say", &Bell::Say);
}

class EventTest : public ::testing::Test {
 protected:
  EventTest() {
    g_calls = &calls;
    bell = h.GetScene().CreateGameObject("bell")->AddComponent<Bell>();
  }
  ~EventTest() override { g_calls = nullptr; }
  EventBinding Bound(const char* method) { return {bell, TypeRegistry::Find(typeid(Bell)), method}; }

  std::vector<std::string> calls;
  Harness h{1};
  Bell* bell = nullptr;
};

TEST_F(EventTest, BindingsRunBeforeListenersAndAListenerAddedDuringARunWaitsForTheNext) {
  Event e;
  e.Bindings().push_back(Bound("Ring"));
  e.AddListener([&] {
    calls.push_back("first");
    e.AddListener([&] { calls.push_back("added"); });
  });
  e.Invoke();
  EXPECT_THAT(calls, ElementsAre("bound Ring", "first"));
  EXPECT_EQ(e.ListenerCount(), 3u);

  calls.clear();
  e.RemoveAllListeners();
  e.Invoke();
  EXPECT_THAT(calls, ElementsAre("bound Ring")) << "bindings are not listeners";
}

TEST_F(EventTest, AStringEventHandsEveryoneTheValueItWasInvokedWith) {
  StringEvent e;
  e.Bindings().push_back(Bound("Say"));
  // A binding naming a method without the argument calls nothing on this kind of event.
  e.Bindings().push_back(Bound("Ring"));
  std::string text = "hello";
  e.AddListener([&](const std::string& s) {
    calls.push_back("first " + s);
    text = "changed";
  });
  e.AddListener([&](const std::string& s) { calls.push_back("second " + s); });
  e.Invoke(text);
  EXPECT_THAT(calls, ElementsAre("bound Say hello", "first hello", "second hello"));
}

TEST_F(EventTest, ABindingToADestroyedComponentIsSkipped) {
  Event e;
  e.Bindings().push_back(Bound("Ring"));
  e.AddListener([&] { calls.push_back("listener"); });
  Destroy(&bell->GetGameObject());
  h.Step(1);
  e.Invoke();
  EXPECT_THAT(calls, ElementsAre("listener"));
}

}  // namespace
