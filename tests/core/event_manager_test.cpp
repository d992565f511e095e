// EventManager: registration order, duplicates, equality on removal, argument shapes, failures and changes to
// the list while it is dispatched.
#include "core/event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/language.h"
#include "engine/loop/harness.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The trace that all listeners write to, in call order; the fixture clears it before each test.
std::vector<std::string> g_calls;

// Offers handlers of differing shapes that add their tag to the trace, so a test reads from it who
// ran, through which method and with what value.
class Listener {
 public:
  explicit Listener(std::string tag) : tag_(std::move(tag)) {}
  // Optional hook that runs inside Hit, after the tag is recorded; the walk tests use it to change
  // the handler list in the middle of a dispatch.
  std::function<void()> during;

  void Hit() {
    g_calls.push_back(tag_);
    if (during) during();
  }
  void Other() { g_calls.push_back(tag_ + ".other"); }
  void Language(语言枚举 l) { g_calls.push_back(tag_ + ":" + std::string(LanguageName(l))); }
  void Number(int n) { g_calls.push_back(tag_ + ":" + std::to_string(n)); }
  // Records its tag before throwing, so the trace proves the handler was reached.
  void Fail() {
    g_calls.push_back(tag_);
    throw std::runtime_error("handler broke");
  }

 private:
  std::string tag_;
};

// The event list is static and outlives a test, while the registrations point at this fixture's
// listeners. Clearing it in the destructor body drops them before the listeners are destroyed;
// clearing it in the constructor guards against leftovers from elsewhere.
class EventManagerTest : public ::testing::Test {
 protected:
  EventManagerTest() {
    EventManager::RemoveAllEvents();
    g_calls.clear();
  }
  ~EventManagerTest() override { EventManager::RemoveAllEvents(); }

  Listener a{"a"}, b{"b"}, c{"c"};
};

// The same target and method added twice makes two registrations, each with its own place in the
// order. c is listed under another name and must stay silent.
TEST_F(EventManagerTest, HandlersRunInRegistrationOrderAndDuplicatesRunEachTime) {
  EventManager::AddEvent("放弃", &a, &Listener::Hit);
  EventManager::AddEvent("放弃", &b, &Listener::Hit);
  EventManager::AddEvent("放弃", &a, &Listener::Hit);
  EventManager::AddEvent("复活", &c, &Listener::Hit);
  EventManager::DispatchEvent("放弃");
  EXPECT_THAT(g_calls, ElementsAre("a", "b", "a"));
  EXPECT_EQ(EventManager::HandlerCount("放弃"), 3u);
}

// Removal matches on target and method together, not on the identity of a stored handler. Of a's
// two registrations the earlier one goes, which leaves b, a; taking the later one would have left
// a, b.
TEST_F(EventManagerTest, AFreshlyMadeHandlerRemovesTheFirstEqualRegistration) {
  EventManager::AddEvent("放弃", &a, &Listener::Hit);
  EventManager::AddEvent("放弃", &b, &Listener::Hit);
  EventManager::AddEvent("放弃", &a, &Listener::Hit);
  // Same target, other method; other target, same method: neither is equal.
  EventManager::RemoveEvent("放弃", &a, &Listener::Other);
  EventManager::RemoveEvent("放弃", &c, &Listener::Hit);
  EXPECT_EQ(EventManager::HandlerCount("放弃"), 3u);
  EventManager::RemoveEvent("放弃", &a, &Listener::Hit);
  EventManager::DispatchEvent("放弃");
  EXPECT_THAT(g_calls, ElementsAre("b", "a"));
}

// Dispatching or removing under a name that has no handlers does nothing and raises no error.
TEST_F(EventManagerTest, RemovingTheLastHandlerRemovesTheNameAndAddingAgainStartsAFreshList) {
  EventManager::AddEvent("复活", &a, &Listener::Hit);
  EventManager::RemoveEvent("复活", &a, &Listener::Hit);
  EXPECT_FALSE(EventManager::HasEvent("复活"));
  EventManager::DispatchEvent("复活");
  EventManager::RemoveEvent("复活", &a, &Listener::Hit);
  EXPECT_THAT(g_calls, IsEmpty());
  EventManager::AddEvent("复活", &b, &Listener::Hit);
  EventManager::DispatchEvent("复活");
  EXPECT_THAT(g_calls, ElementsAre("b"));
}

// Removals are marked and dropped in batches; whatever the order of removal, the rest keep registration
// order and each removal takes the first equal registration still in force.
struct RemovalOrder {
  const char* name;
  std::function<std::vector<size_t>(size_t)> order;  // listener indexes, in the order they are removed
};

class BatchRemoval : public EventManagerTest, public ::testing::WithParamInterface<RemovalOrder> {};

TEST_P(BatchRemoval, TheRestKeepRegistrationOrderAndDuplicatesGoOneAtATime) {
  constexpr size_t kListeners = 200;
  std::vector<std::unique_ptr<Listener>> listeners;
  for (size_t i = 0; i < kListeners; ++i) {
    listeners.push_back(std::make_unique<Listener>(std::to_string(i)));
    EventManager::AddEvent("放弃", listeners.back().get(), &Listener::Hit);
  }
  // Every third listener is registered twice; one removal leaves its later registration.
  for (size_t i = 0; i < kListeners; i += 3)
    EventManager::AddEvent("放弃", listeners[i].get(), &Listener::Hit);
  std::vector<size_t> removed = GetParam().order(kListeners);
  for (size_t i : removed) EventManager::RemoveEvent("放弃", listeners[i].get(), &Listener::Hit);

  std::vector<std::string> expected;
  std::vector<bool> gone(kListeners, false);
  for (size_t i : removed) gone[i] = true;
  for (size_t i = 0; i < kListeners; ++i) {
    if (!gone[i]) expected.push_back(std::to_string(i));
  }
  for (size_t i = 0; i < kListeners; i += 3) expected.push_back(std::to_string(i));
  EventManager::DispatchEvent("放弃");
  EXPECT_EQ(g_calls, expected);
  EXPECT_EQ(EventManager::HandlerCount("放弃"), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Orders, BatchRemoval,
                         ::testing::Values(RemovalOrder{"Forward",
                                                        [](size_t n) {
                                                          std::vector<size_t> v;
                                                          for (size_t i = 0; i < n; i += 2) v.push_back(i);
                                                          return v;
                                                        }},
                                           RemovalOrder{"Backward",
                                                        [](size_t n) {
                                                          std::vector<size_t> v;
                                                          for (size_t i = n; i-- > 0;) v.push_back(i);
                                                          return v;
                                                        }},
                                           RemovalOrder{"Scattered",
                                                        [](size_t n) {
                                                          std::vector<size_t> v;
                                                          for (size_t i = 0; i < n; ++i)
                                                            v.push_back((i * 37) % n);
                                                          v.resize(n - 5);
                                                          return v;
                                                        }}),
                         [](const ::testing::TestParamInfo<RemovalOrder>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(EventManagerTest, RemovingEveryRegistrationRemovesTheName) {
  std::vector<std::unique_ptr<Listener>> listeners;
  for (int i = 0; i < 100; ++i) {
    listeners.push_back(std::make_unique<Listener>(std::to_string(i)));
    EventManager::AddEvent("复活", listeners.back().get(), &Listener::Hit);
  }
  for (auto& l : listeners) EventManager::RemoveEvent("复活", l.get(), &Listener::Hit);
  EXPECT_FALSE(EventManager::HasEvent("复活"));
  EventManager::AddEvent("复活", &a, &Listener::Hit);
  EventManager::DispatchEvent("复活");
  EXPECT_THAT(g_calls, ElementsAre("a"));
}

// The argument type may be written out or deduced from the method; both ways register the same
// shape, and the same holds for dispatching.
TEST_F(EventManagerTest, OneArgumentHandlersReceiveTheDispatchedValue) {
  EventManager::AddEvent<语言枚举>("切换语言", &a, &Listener::Language);
  EventManager::AddEvent("切换语言", &b, &Listener::Language);
  EventManager::DispatchEvent<语言枚举>("切换语言", 语言枚举::Français);
  EXPECT_THAT(g_calls, ElementsAre("a:Français", "b:Français"));
  EventManager::RemoveEvent<语言枚举>("切换语言", &a, &Listener::Language);
  EventManager::DispatchEvent("切换语言", 语言枚举::한국어);
  EXPECT_THAT(g_calls, ElementsAre("a:Français", "b:Français", "b:한국어"));
}

// A std::function cannot be compared with another, so these are identified by the object given as
// key plus the argument type. Removing with key b matches nothing, and removing a's function
// without argument leaves its int one in place.
TEST_F(EventManagerTest, KeyedFunctionsAreRemovedByTheirKeyAndArgumentType) {
  int runs = 0;
  EventManager::AddEvent("复活", &a, std::function<void()>([&] { ++runs; }));
  EventManager::AddEvent<int>("复活", &a, std::function<void(int)>([&](int) { ++runs; }));
  EventManager::RemoveEvent("复活", &b);
  EventManager::RemoveEvent("复活", &a);
  EXPECT_EQ(EventManager::HandlerCount("复活"), 1u) << "only the one without argument matched";
  EventManager::RemoveEvent<int>("复活", &a);
  EXPECT_FALSE(EventManager::HasEvent("复活"));
  EXPECT_EQ(runs, 0);
}

// One mismatch between handler and dispatch. The handler is added through a function taking the
// listener, so the test decides who receives it and where it stands in the list.
struct ShapeCase {
  const char* name;
  std::function<void(Listener&)> add;
  std::function<void()> dispatch;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class WrongShape : public EventManagerTest, public ::testing::WithParamInterface<ShapeCase> {};

// The name first holds a's handlers of two shapes. Removing them puts b's mismatched handler at
// the head, with c behind it, so an empty trace means the dispatch stopped at b and called nobody.
TEST_P(WrongShape, FailsAtThatHandlerWithALogicErrorNamingTheEvent) {
  EventManager::AddEvent("e", &a, &Listener::Hit);
  EventManager::AddEvent<语言枚举>("e", &a, &Listener::Language);
  GetParam().add(b);
  EventManager::AddEvent("e", &c, &Listener::Hit);
  EventManager::RemoveEvent("e", &a, &Listener::Hit);
  EventManager::RemoveEvent<语言枚举>("e", &a, &Listener::Language);
  // Written as try and catch rather than EXPECT_THROW, because the message is checked along with
  // the type.
  try {
    GetParam().dispatch();
    FAIL() << "no failure";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("event 'e'"));
  }
  EXPECT_THAT(g_calls, IsEmpty()) << "the handler behind it did not run";
}

// The last argument takes each case's name as the test's suffix, so the names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WrongShape,
    ::testing::Values(ShapeCase{"ArgumentToAHandlerWithout",
                                [](Listener& l) { EventManager::AddEvent("e", &l, &Listener::Hit); },
                                [] { EventManager::DispatchEvent<语言枚举>("e", 语言枚举::中文); }},
                      ShapeCase{
                          "NoArgumentToAHandlerWithOne",
                          [](Listener& l) { EventManager::AddEvent<语言枚举>("e", &l, &Listener::Language); },
                          [] { EventManager::DispatchEvent("e"); }},
                      ShapeCase{"AnotherArgumentType",
                                [](Listener& l) { EventManager::AddEvent<int>("e", &l, &Listener::Number); },
                                [] { EventManager::DispatchEvent<语言枚举>("e", 语言枚举::中文); }}),
    [](const auto& param) { return std::string(param.param.name); });

// The exception is not swallowed as in the delay queue: it passes through DispatchEvent, and c,
// standing behind the failing handler, is not called.
TEST_F(EventManagerTest, AFailingHandlerEndsTheDispatchAndTheFailureReachesTheCaller) {
  EventManager::AddEvent("放弃", &a, &Listener::Hit);
  EventManager::AddEvent("放弃", &b, &Listener::Fail);
  EventManager::AddEvent("放弃", &c, &Listener::Hit);
  EXPECT_THROW(EventManager::DispatchEvent("放弃"), std::runtime_error);
  EXPECT_THAT(g_calls, ElementsAre("a", "b"));
  // The list is intact for the next dispatch.
  EXPECT_EQ(EventManager::HandlerCount("放弃"), 3u);
}

struct WalkCase {
  const char* name;
  // Makes a's handler change the list of "放弃" while it runs; handlers are a, b, c in that order.
  std::function<void(Listener& a, Listener& b, Listener& c)> during;
  // The expected traces: first for the dispatch during which the list changes, second for a plain
  // one afterwards on the changed list.
  std::vector<std::string> first, second;
};
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class ListWalk : public EventManagerTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  // Lets the change happen only once per test. The second dispatch must not repeat it, and the
  // nested case would otherwise recurse without end.
  bool once_ = true;
};

TEST_P(ListWalk, ChangesDuringADispatchFollowTheDocumentedWalk) {
  a.during = [this] {
    // The exchange clears the flag before the change runs, so a nested call of a's handler already
    // finds it false.
    if (std::exchange(once_, false)) GetParam().during(a, b, c);
  };
  EventManager::AddEvent("放弃", &a, &Listener::Hit);
  EventManager::AddEvent("放弃", &b, &Listener::Hit);
  EventManager::AddEvent("放弃", &c, &Listener::Hit);
  // By now all three are registered, and a comes first, so its change takes effect while b and c
  // are still to be called.
  EventManager::DispatchEvent("放弃");
  EXPECT_EQ(g_calls, GetParam().first);
  g_calls.clear();
  EventManager::DispatchEvent("放弃");
  EXPECT_EQ(g_calls, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Changes, ListWalk,
                         ::testing::Values(WalkCase{"AddedRunsFromTheNextDispatch",
                                                    [](Listener&, Listener& b, Listener&) {
                                                      // The new entry goes to the end of the list being
                                                      // walked, yet the running dispatch leaves it out.
                                                      EventManager::AddEvent("放弃", &b, &Listener::Other);
                                                    },
                                                    {"a", "b", "c"},
                                                    {"a", "b", "c", "b.other"}},
                                           WalkCase{"RemovedAheadDoesNotRun",
                                                    [](Listener&, Listener& b, Listener&) {
                                                      // b is removed before its turn, so it is not called,
                                                      // and c must not be skipped because of the gap.
                                                      EventManager::RemoveEvent("放弃", &b, &Listener::Hit);
                                                    },
                                                    {"a", "c"},
                                                    {"a", "c"}},
                                           WalkCase{"RemovingItselfKeepsTheRest",
                                                    [](Listener& a, Listener&, Listener&) {
                                                      // Removing the first entry moves b into its place; a
                                                      // walk that simply went on to the next index would
                                                      // miss b.
                                                      EventManager::RemoveEvent("放弃", &a, &Listener::Hit);
                                                    },
                                                    {"a", "b", "c"},
                                                    {"b", "c"}},
                                           WalkCase{"RemoveAndAddAgainMovesItToTheEnd",
                                                    [](Listener&, Listener& b, Listener&) {
                                                      // The re-added b counts as a new registration: the
                                                      // running dispatch no longer calls it, and the next
                                                      // one calls it after c.
                                                      EventManager::RemoveEvent("放弃", &b, &Listener::Hit);
                                                      EventManager::AddEvent("放弃", &b, &Listener::Hit);
                                                    },
                                                    {"a", "c"},
                                                    {"a", "c", "b"}},
                                           WalkCase{"RemovingEverythingStopsTheWalk",
                                                    [](Listener&, Listener&, Listener&) {
                                                      // a's own entry goes too, so the second dispatch
                                                      // finds no handlers and leaves an empty trace.
                                                      EventManager::RemoveAllEvents();
                                                    },
                                                    {"a"},
                                                    {}},
                                           WalkCase{"ANestedDispatchWalksTheSameList",
                                                    [](Listener&, Listener& b, Listener&) {
                                                      // The outer dispatch calls a, which removes b and
                                                      // starts the inner one; that calls a and c in full,
                                                      // and only then does the outer walk go on to c.
                                                      // Hence a, a, c, c.
                                                      EventManager::RemoveEvent("放弃", &b, &Listener::Hit);
                                                      EventManager::DispatchEvent("放弃");
                                                    },
                                                    {"a", "a", "c", "c"},
                                                    {"a", "c"}}),
                         [](const auto& param) { return std::string(param.param.name); });

// A listener whose lifetime belongs to the scene, unlike the plain ones above, so it can be
// destroyed while still registered.
class SceneListener : public Component {
 public:
  void Hit() { g_calls.push_back("scene"); }
};

TEST_F(EventManagerTest, AHandlerWhoseComponentIsGoneIsSkipped) {
  Harness h(1, 1.f / 64);
  auto* listener = CreateGameObject("L")->AddComponent<SceneListener>();
  EventManager::AddEvent("复活", listener, &SceneListener::Hit);
  EventManager::AddEvent("复活", &a, &Listener::Hit);
  Destroy(&listener->GetGameObject());
  // The step lets the destruction take effect before the dispatch.
  h.Step();
  EventManager::DispatchEvent("复活");
  EXPECT_THAT(g_calls, ElementsAre("a"));
  // Counted after the dispatch, when the dead component's registration is no longer in the list
  // and only a's remains.
  EXPECT_EQ(EventManager::HandlerCount("复活"), 1u);
}

}  // namespace
