// Pointer dispatch: which element is hit, which handler receives what, drags, clicks and touches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/loop/harness.h"
#include "engine/ui/ui.h"
#include "ui_test_scene.h"

using namespace engine;
using namespace engine::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes the events it receives as "name event x,y" into a shared log.
class Logger : public Component {
 public:
  // Not owned: Listen points it at the fixture's vector right after adding the component. Write
  // uses it without a null check, so a logger added by hand needs it set before the first event.
  std::vector<std::string>* log = nullptr;

 protected:
  // Coordinates are cut to whole pixels so that expectations can be plain strings. Pointer 0
  // leaves no suffix, while touch 1 at (240, 960) on A gives "A down 240,960 #1".
  void Write(const char* what, const PointerEventData& e) {
    log->push_back(GetGameObject().Name() + " " + what + " " +
                   std::to_string(static_cast<int>(e.position.x)) + "," +
                   std::to_string(static_cast<int>(e.position.y)) +
                   (e.pointerId != 0 ? " #" + std::to_string(e.pointerId) : ""));
  }
};

// A button: press, release and click.
class Pressable : public Logger,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
 public:
  int updates = 0;
  // -1 means no press has arrived; a frame count can't be negative, so the two are never confused.
  int updatesAtDown = -1;
  void OnPointerDown(const PointerEventData& e) override {
    // Taken before anything else happens in the frame, this tells whether the press came ahead of
    // this component's Update.
    updatesAtDown = updates;
    Write("down", e);
  }
  void OnPointerUp(const PointerEventData& e) override { Write("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Write("click", e); }

 protected:
  void Update() override { ++updates; }
};

// A knob: a button that is also dragged.
class Draggable : public Pressable, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // One entry per drag event, in the order of the "drag" lines in the log, which carry the
  // position but not the delta.
  std::vector<Vec2> deltas;
  void OnBeginDrag(const PointerEventData& e) override { Write("begin", e); }
  void OnDrag(const PointerEventData& e) override {
    Write("drag", e);
    deltas.push_back(e.delta);
  }
  void OnEndDrag(const PointerEventData& e) override { Write("end", e); }
};

// Draws outside its innermost mask, as the game's cut-out image does.
class OutsideImage : public Image {
 public:
  bool DrawsOutsideMask() const override { return true; }
};

// The members depend on their order: the scene reference comes from the harness and the canvas is
// built in that scene, so h must stay first.
class UiEventTest : public ::testing::Test {
 protected:
  // Since every listener made here shares one log, a test can check the order of events across
  // several elements, not only within one.
  template <class T = Pressable>
  T* Listen(GameObject* go) {
    auto* r = go->AddComponent<T>();
    r->log = &log;
    return r;
  }
  EventSystem& Events() { return EventSystem::Current(); }

  Harness h;
  Scene& scene = h.GetScene();
  GameObject* canvas = MakeCanvas(scene);
  std::vector<std::string> log;
};

TEST_F(UiEventTest, TopmostOfOverlappingElementsIsHitAndHiddenOrSilentOnesAreNot) {
  // Screen centre is (540, 960); both squares cover it, B is drawn later.
  GameObject* a = MakeImage(scene, "A", canvas, {.size = {400, 400}});
  GameObject* b = MakeImage(scene, "B", canvas, {.size = {200, 200}});
  Listen(a);
  Listen(b);
  EXPECT_THAT(Events().RaycastAll({540, 960}), ElementsAre(b, a));
  // x = 680 is 140 right of the centre: past B's half width of 100 but within A's 200. The next
  // point, 260 away, misses both.
  EXPECT_EQ(Events().RaycastTop({680, 960}), a);  // outside B only
  EXPECT_EQ(Events().RaycastTop({800, 960}), nullptr);

  Events().PointerDown(0, {540, 960});
  h.Step();
  // A listens too and lies under the same point, yet only the topmost element gets the press.
  EXPECT_THAT(log, ElementsAre("B down 540,960"));

  // The flag takes B out of the hit test while it stays active. It is set back before
  // SetActive(false), so each cause is tested alone.
  b->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(Events().RaycastTop({540, 960}), a);
  b->GetComponent<Image>()->raycastTarget = true;
  b->SetActive(false);
  EXPECT_EQ(Events().RaycastTop({540, 960}), a);
  // A hidden parent hides its children too.
  b->SetActive(true);
  // A moves under B and stays active itself; only the inactive parent can explain the empty result
  // below.
  a->GetTransform().SetParent(&b->GetTransform(), false);
  b->SetActive(false);
  EXPECT_EQ(Events().RaycastTop({540, 960}), nullptr);
}

TEST_F(UiEventTest, LaterCanvasSortingOrderIsOnTop) {
  // The front canvas is created before the bottom one, so creation order alone would put Low on
  // top. The sorting order of 5 has to override it.
  GameObject* front = MakeCanvas(scene);
  front->GetComponent<Canvas>()->sortingOrder = 5;
  GameObject* top = MakeImage(scene, "Top", front, {});
  GameObject* bottomCanvas = MakeCanvas(scene);
  GameObject* low = MakeImage(scene, "Low", bottomCanvas, {});
  EXPECT_THAT(Events().RaycastAll({540, 960}), ElementsAre(top, low));
}

TEST_F(UiEventTest, HandlerIsFoundOnTheNearestAncestorThatHasOne) {
  GameObject* button = MakeImage(scene, "Button", canvas, {.size = {300, 300}});
  // The label covers the centre but has no handler. The press therefore climbs to the button,
  // whose name appears in the log because Write uses its own object.
  GameObject* label = MakeImage(scene, "Label", button, {.size = {100, 100}});
  Listen(button);
  Events().PointerDown(0, {540, 960});
  Events().PointerUp(0, {545, 965});
  h.Step();
  // The hit test still reports the label itself; the climb to an ancestor belongs to dispatch, not
  // to the raycast.
  EXPECT_EQ(Events().RaycastTop({540, 960}), label);
  EXPECT_THAT(log, ElementsAre("Button down 540,960", "Button up 545,965", "Button click 545,965"));
}

TEST_F(UiEventTest, InputIsDispatchedAtTheStartOfTheNextFrameBeforeUpdates) {
  Pressable* r = Listen(MakeImage(scene, "A", canvas, {}));
  h.Step(3);
  // Three frames have passed, so the count is no longer at its start value. Had Update run before
  // dispatch in the fourth frame, updatesAtDown would be one higher than this.
  int before = r->updates;
  Events().PointerDown(0, {540, 960});
  EXPECT_THAT(log, IsEmpty());
  h.Step();
  EXPECT_THAT(log, ElementsAre("A down 540,960"));
  EXPECT_EQ(r->updatesAtDown, before);
}

TEST_F(UiEventTest, ClickNeedsTheReleaseOverTheSameElementButUpGoesToThePressedOne) {
  // Offsets count from the screen centre: A is centred at x = 540 - 300 = 240 and B at 840, so the
  // two squares don't touch.
  Listen(MakeImage(scene, "A", canvas, {.size = {200, 200}, .position = {-300, 0}}));
  Listen(MakeImage(scene, "B", canvas, {.size = {200, 200}, .position = {300, 0}}));
  Events().PointerDown(0, {240, 960});
  Events().PointerUp(0, {840, 960});
  h.Step();
  // A gets the up with the release position, although that point lies on B. B gets nothing, since
  // it was never pressed.
  EXPECT_THAT(log, ElementsAre("A down 240,960", "A up 840,960"));
}

TEST_F(UiEventTest, DragBeginsPastTheThresholdThenDragsWithPositions) {
  auto* knob = Listen<Draggable>(MakeImage(scene, "Knob", canvas, {.size = {200, 200}}));
  Events().PointerDown(0, {540, 960});
  Events().PointerMove(0, {545, 960});  // within 10 pixels: no drag yet
  Events().PointerMove(0, {560, 960});
  Events().PointerMove(0, {530, 970});
  Events().PointerUp(0, {530, 970});
  h.Step();
  // The move that crosses the threshold produces both the begin and the first drag. On release the
  // order is up, click, end; the click survives because the knob is both the pressed and the
  // dragged element.
  EXPECT_THAT(log,
              ElementsAre("Knob down 540,960", "Knob begin 560,960", "Knob drag 560,960", "Knob drag 530,970",
                          "Knob up 530,970", "Knob click 530,970", "Knob end 530,970"));
  // The first delta is 560 - 545 = 15, not the 20 since the press: moves below the threshold still
  // update the last position.
  EXPECT_THAT(knob->deltas, ElementsAre(Vec2{15, 0}, Vec2{-30, 10}));
}

TEST_F(UiEventTest, DraggingAnAncestorReleasesThePressedChildAndCancelsItsClick) {
  class DragOnly : public Component, public IDragHandler {
   public:
    // This class doesn't write to the log, so the log shows only what the row receives.
    int drags = 0;
    void OnDrag(const PointerEventData&) override { ++drags; }
  };
  GameObject* list = MakeImage(scene, "List", canvas, {.size = {600, 600}});
  auto* dragger = list->AddComponent<DragOnly>();
  Listen(MakeImage(scene, "Row", list, {.size = {500, 100}}));
  Events().PointerDown(0, {540, 960});
  // 60 pixels is past the threshold. The row has no drag handler, so the list takes the drag and
  // the row gets its up here, at y = 900.
  Events().PointerMove(0, {540, 900});
  // The release is back over the row, which spans y 910 to 1010. Only the cancelled press keeps a
  // click from being sent.
  Events().PointerUp(0, {540, 960});
  h.Step();
  EXPECT_THAT(log, ElementsAre("Row down 540,960", "Row up 540,900"));
  EXPECT_EQ(dragger->drags, 1);
}

TEST_F(UiEventTest, TouchesAreSeparatePointers) {
  Listen(MakeImage(scene, "A", canvas, {.size = {200, 200}, .position = {-300, 0}}));
  Listen(MakeImage(scene, "B", canvas, {.size = {200, 200}, .position = {300, 0}}));
  // Both fingers are down at once. If the pressed element were not kept per pointer id, the second
  // press would replace the first and A would lose its up and click.
  Events().PointerDown(1, {240, 960});
  Events().PointerDown(2, {840, 960});
  Events().PointerUp(1, {240, 960});
  Events().PointerUp(2, {840, 960});
  h.Step();
  EXPECT_THAT(log, ElementsAre("A down 240,960 #1", "B down 840,960 #2", "A up 240,960 #1",
                               "A click 240,960 #1", "B up 840,960 #2", "B click 840,960 #2"));
}

TEST_F(UiEventTest, AHandlerThatHidesItsElementStopsLaterEvents) {
  class HideOnDown : public Component, public IPointerDownHandler, public IPointerClickHandler {
   public:
    int clicks = 0;
    // The element goes inactive in the middle of dispatch, while the release is already queued for
    // the same frame.
    void OnPointerDown(const PointerEventData&) override { GetGameObject().SetActive(false); }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
  };
  GameObject* a = MakeImage(scene, "A", canvas, {});
  auto* hider = a->AddComponent<HideOnDown>();
  Events().PointerDown(0, {540, 960});
  Events().PointerUp(0, {540, 960});
  h.Step();
  // Shows that the press did arrive, so the zero clicks below aren't just the result of a missed
  // hit.
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(hider->clicks, 0);
}

TEST_F(UiEventTest, MasksLimitWhereTheirChildrenTakeThePointer) {
  GameObject* mask = MakeImage(scene, "Mask", canvas, {.size = {200, 200}});
  mask->AddComponent<Mask>();
  GameObject* inside = MakeImage(scene, "Inside", mask, {.size = {800, 800}});
  // Made without MakeImage, so that OutsideImage is the only image on the object.
  GameObject* cut = MakeRect(scene, "Cut", mask, {.size = {800, 800}});
  cut->AddComponent<OutsideImage>();
  // At the centre the mask passes its normal child; the cut-out one is only hit outside the mask's rectangle.
  EXPECT_THAT(Events().RaycastAll({540, 960}), ElementsAre(inside, mask));
  // x = 840 is outside the mask, which ends at 640, but inside both 800-wide children. The normal
  // child is cut off there and the cut-out one takes the pointer.
  EXPECT_THAT(Events().RaycastAll({540 + 300, 960}), ElementsAre(cut));
}

}  // namespace
