// Canvas scaling, rectangles from anchors and pivots, list layouts, scroll views and the screen-resize hook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "engine/platform/window.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "test_names.h"
#include "ui_test_scene.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Edges in screen pixels with y growing upwards: x0 and y0 are the left and bottom, x1 and y1 the
// right and top.
struct Box {
  float x0, y0, x1, y1;
};

// Two opposite corners are enough only while the object isn't rotated. After a rotation they no
// longer give its left, bottom, right and top, so such tests read the corners themselves.
Box ScreenBox(GameObject* go) {
  auto c = go->GetComponent<RectTransform>()->ScreenCorners();
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Edges may be off by a hundredth of a pixel, to absorb float rounding through nested transforms.
// The object's name in the message tells which call failed.
void ExpectBox(GameObject* go, Box want) {
  Box got = ScreenBox(go);
  EXPECT_NEAR(got.x0, want.x0, 1e-2f) << go->Name();
  EXPECT_NEAR(got.y0, want.y0, 1e-2f) << go->Name();
  EXPECT_NEAR(got.x1, want.x1, 1e-2f) << go->Name();
  EXPECT_NEAR(got.y1, want.y1, 1e-2f) << go->Name();
}

struct ScaleCase {
  int width, height;
  float scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

// The scale is the smaller of the two screen-to-reference ratios. For 1536 x 2048 these are about
// 1.42 and 1.07, so the height decides and nothing is cut off.
TEST_P(CanvasScale, WholeReferenceFitsTheScreen) {
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({1080, 1920}, GetParam().width, GetParam().height), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{1080, 1920, 1.f}, ScaleCase{540, 960, 0.5f},
                                           ScaleCase{1080, 2400, 1.f},              // taller: width decides
                                           ScaleCase{1536, 2048, 2048.f / 1920.f},  // wider: height decides
                                           ScaleCase{0, 960, 1.f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& tp) {
                           return test_names::Int(tp.param.width) + "x" + test_names::Int(tp.param.height);
                         });

class LayoutTest : public ::testing::Test {
 protected:
  Harness h;
  Scene& scene = h.GetScene();
  GameObject* canvas = MakeCanvas(scene);
};

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceTheRectangle) {
  // A 540 x 960 window: half scale, the canvas still 1080 x 1920 units.
  Screen::SetSize(540, 960);
  // Anchor and pivot are both the top right corner, so the position is the inset from it: 20 and
  // 40 units become 10 and 20 pixels at half scale.
  GameObject* corner = MakeRect(scene, "TopRight", canvas,
                                {.anchorMin = {1, 1},
                                 .anchorMax = {1, 1},
                                 .size = {200, 100},
                                 .position = {-20, -40},
                                 .pivot = {1, 1}});
  ExpectBox(corner, {540 - 10 - 100, 960 - 20 - 50, 540 - 10, 960 - 20});
  // The bar stretches between its anchors, so its size is added to the parent's width: 1080 - 100
  // = 980 units, or 490 pixels centred on x = 270.
  GameObject* bar =
      MakeRect(scene, "BottomBar", canvas,
               {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .size = {-100, 300}, .pivot = {0.5f, 0}});
  ExpectBox(bar, {25, 0, 515, 150});
  // RectSize is in canvas units, not pixels, and is the width after stretching, not the -100 that
  // was set.
  EXPECT_FLOAT_EQ(bar->GetComponent<RectTransform>()->RectSize().x, 980);
  // Children follow their parent's rectangle, scale and rotation.
  GameObject* child = MakeRect(
      scene, "Child", bar, {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .size = {100, 100}, .pivot = {0, 0}});
  ExpectBox(child, {25, 0, 75, 50});
  // Scaling works from the bar's pivot at x = 270. Its left edge was 245 pixels away and is now
  // 490, and the child doubles to 100 pixels.
  bar->GetTransform().SetLocalScale({2, 2, 1});
  ExpectBox(child, {270 - 490, 0, 270 - 490 + 100, 100});
  bar->GetTransform().SetLocalScale({1, 1, 1});
  // A quarter turn around the pivot (270, 0) takes the left end, 245 pixels to the left, to 245
  // pixels below. The child then covers x 220 to 270 and y -245 to -195, which contains the point
  // tested last.
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
  auto c = child->GetComponent<RectTransform>()->ScreenCorners();
  EXPECT_NEAR(c[0].x, 270, 1e-2f);
  EXPECT_NEAR(c[0].y, -245, 1e-2f);
  EXPECT_TRUE(child->GetComponent<RectTransform>()->ContainsScreenPoint({250, -230}));
}

TEST_F(LayoutTest, ObjectsWithoutARectangleTakeTheirParents) {
  GameObject* panel = MakeRect(scene, "Panel", canvas, {.size = {400, 200}});
  GameObject* group = scene.CreateGameObject("Group", &panel->GetTransform());
  group->GetTransform().SetLocalPosition({100, 0, 0});
  // The group has no rectangle of its own, so the anchors use the panel's 400 x 200. The group's
  // position still moves the result by 100.
  GameObject* fill =
      MakeRect(scene, "Fill", group, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  ExpectBox(fill, {340 + 100, 860, 740 + 100, 1060});
}

class ListTest : public LayoutTest {
 protected:
  // A viewport 400 high at the screen centre, holding a list content anchored at its top, ten rows of 100.
  void SetUp() override {
    // Spans y 760 to 1160; the scroll tests measure from these two edges.
    viewport = MakeImage(scene, "Viewport", canvas, {.size = {600, 400}});
    viewport->AddComponent<Mask>();
    // With anchors and pivot on the top edge, the content grows downwards as the layout sets its
    // height, and the first row stays at the top.
    content = MakeRect(scene, "Content", viewport,
                       {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .size = {0, 0}, .pivot = {0.5f, 1}});
    list = content->AddComponent<ListLayout>();
    list->spacing = 10;
    list->paddingTop = 5;
    for (int i = 0; i < 10; ++i) {
      // The width of 50 differs from the viewport's on purpose: the list has to stretch the rows
      // to 600.
      rows.push_back(MakeImage(scene, "Row" + std::to_string(i), content, {.size = {50, 100}}));
    }
    scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
  }
  float Top(GameObject* go) { return ScreenBox(go).y1; }

  GameObject* viewport = nullptr;
  GameObject* content = nullptr;
  ListLayout* list = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<GameObject*> rows;
};

TEST_F(ListTest, StacksRowsInChildOrderLeavingHiddenOnesOut) {
  const float top = 960 + 200;
  ExpectBox(rows[0], {240, top - 5 - 100, 840, top - 5});
  // One row and one gap further down: 100 + 10.
  EXPECT_FLOAT_EQ(Top(rows[1]), top - 5 - 110);
  rows[1]->SetActive(false);
  rows[2]->SetActive(false);
  EXPECT_FLOAT_EQ(Top(rows[3]), top - 5 - 110);
  // Eight rows are left with seven gaps between them: 5 + 800 + 70 = 875. Hidden rows take up no
  // gap either.
  EXPECT_FLOAT_EQ(list->ContentHeight(), 5 + 8 * 100 + 7 * 10);
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->RectSize().y, 875);
  // Moving a row to the front moves it to the top.
  rows[9]->GetTransform().SetAsFirstSibling();
  // The moved row is read without a Step, so the layout has to follow the child order at once.
  EXPECT_FLOAT_EQ(Top(rows[9]), top - 5);
}

// A strip of 110-unit cells stacked from the left in a 400-unit viewport that scrolls sideways.
TEST_F(LayoutTest, HorizontalListStacksFromTheLeftAndScrollsSideways) {
  GameObject* view = MakeImage(scene, "View", canvas, {.size = {400, 120}});
  view->AddComponent<Mask>();
  GameObject* strip = MakeRect(
      scene, "Strip", view, {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .size = {0, 0}, .pivot = {0, 0.5f}});
  auto* layout = strip->AddComponent<ListLayout>();
  layout->horizontal = true;
  layout->controlChildWidth = false;
  layout->paddingLeft = 5;
  layout->paddingTop = 5;
  layout->spacing = 10;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(MakeImage(scene, "Cell", strip, {.size = {110, 110}}));
  auto* scrollView = view->AddComponent<ScrollRect>();
  scrollView->content = strip->GetComponent<RectTransform>();
  scrollView->horizontal = true;
  scrollView->vertical = false;

  // The view spans x 340..740 and y 900..1020 on the 1080 x 1920 screen.
  ExpectBox(cells[0], {345, 905, 455, 1015});
  ExpectBox(cells[1], {465, 905, 575, 1015});
  cells[1]->SetActive(false);
  ExpectBox(cells[2], {465, 905, 575, 1015});
  cells[1]->SetActive(true);
  // Six cells and five gaps with the left padding: the strip's own width.
  EXPECT_FLOAT_EQ(layout->ContentHeight(), 5 + 6 * 110 + 5 * 10);
  EXPECT_FLOAT_EQ(strip->GetComponent<RectTransform>()->RectSize().x, 715);

  // Dragging left shows the last cells; the strip stops with its right end at the view's right edge.
  PointerEventData drag;
  drag.delta = {-1000, 300};
  scrollView->OnDrag(drag);
  EXPECT_NEAR(ScreenBox(strip).x1, 740, 1e-2f);
  EXPECT_NEAR(ScreenBox(strip).y0, 900, 1e-2f);
}

TEST_F(ListTest, NormalisedPositionRunsFromTopToBottom) {
  // Content 5 + 1000 + 90 = 1095 tall in a 400 viewport: 695 hidden.
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  // At 0 the content's lower end sits on the viewport's lower edge, which means its top has gone
  // up by the hidden 695.
  EXPECT_NEAR(ScreenBox(content).y0, 960 - 200, 1e-2f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(ScreenBox(content).y1, 1160 + 695 * 0.5f, 1e-2f);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(ScreenBox(content).y1, 1160, 1e-2f);
}

TEST_F(ListTest, DraggingScrollsWithinTheEnds) {
  auto& events = EventSystem::Current();
  // The press lands on a row, which has no drag handler, so the drag goes to the scroll view on
  // the viewport above it.
  events.PointerDown(0, {540, 960});
  events.PointerMove(0, {540, 1260});  // up by 300: the content follows
  h.Step();
  EXPECT_NEAR(ScreenBox(content).y1, 1160 + 300, 1e-2f);
  events.PointerMove(0, {540, 3000});
  events.PointerUp(0, {540, 3000});
  h.Step();
  // The pointer moved 2040 pixels in all, but the content stops at 695. The drag also continues
  // while the pointer is outside the viewport.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
  // The list shrinks: the view stays within it.
  for (int i = 3; i < 10; ++i) rows[static_cast<size_t>(i)]->SetActive(false);
  // Three rows need 5 + 300 + 20 = 325, less than the viewport's 400. With nothing left to scroll,
  // the content returns to the top and the position reads 1, with no division by a zero range.
  h.Step();
  EXPECT_NEAR(ScreenBox(content).y1, 1160, 1e-2f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(ListTest, WheelScrollsTheViewUnderThePointer) {
  scroll->scrollSensitivity = 50;
  // The wheel step is multiplied by the sensitivity: 2 x 50 = 100. A negative step moves the
  // content up, towards the end of the list.
  EventSystem::Current().Scroll({540, 960}, {0, -2});
  h.Step();
  EXPECT_NEAR(ScreenBox(content).y1, 1160 + 100, 1e-2f);
}

// Recomputes a value from the screen size, as the start-up component does for the camera.
class FollowsScreen : public Component, public IScreenResizeHandler {
 public:
  // Holds one pair per call, so both a repeated and a needless notification would show.
  std::vector<std::pair<int, int>> seen;
  void OnScreenResized(int w, int h) override { seen.emplace_back(w, h); }
};

TEST_F(LayoutTest, ResizeTellsActiveHandlersAndTheCanvasFollows) {
  // A plain object outside the canvas: the hook reaches components that aren't part of the UI.
  auto* shown = scene.CreateGameObject("Shown")->AddComponent<FollowsScreen>();
  GameObject* hiddenObject = scene.CreateGameObject("Hidden");
  auto* hidden = hiddenObject->AddComponent<FollowsScreen>();
  hiddenObject->SetActive(false);
  GameObject* full =
      MakeRect(scene, "Full", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  NotifyScreenResized(1080, 1920);  // unchanged: nobody is told
  NotifyScreenResized(720, 1600);
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_THAT(shown->seen, ::testing::ElementsAre(std::pair{720, 1600}));
  EXPECT_TRUE(hidden->seen.empty());
  ExpectBox(full, {0, 0, 720, 1600});
  // The scale is the smaller of 720 / 1080 and 1600 / 1920, two thirds. The canvas keeps its 1080
  // units of width and grows to 1600 x 3 / 2 = 2400 in height.
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->Size().x, 1080);
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->Size().y, 2400);
}

}  // namespace

namespace {

// A label measured with the game's own font, on a 540 x 960 screen (canvas units are two pixels).
class TextFitTest : public LayoutTest {
 protected:
  TextFitTest() { Screen::SetSize(540, 960); }
  Text* Label(const std::string& text, Vec2 size, bool wrap) {
    GameObject* go = MakeRect(scene, "Label", canvas, {.size = size});
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = 48;
    t->wrap = wrap;
    return t;
  }
};

TEST_F(TextFitTest, ReportsLinesThatReachBeyondTheRectangle) {
  Text* t = Label("Each level up lets you choose an item", {300, 80}, true);
  TextFit visible = t->Fit();
  ASSERT_TRUE(visible.laidOut);
  EXPECT_TRUE(visible.overflows);
  EXPECT_GT(visible.lineCount, 1);
  EXPECT_EQ(visible.fontSize, 48);

  t->bestFit = true;
  t->minFontSize = 24;
  t->GetGameObject().GetComponent<RectTransform>()->sizeDelta = {300, 200};
  TextFit fitted = t->Fit();
  EXPECT_FALSE(fitted.overflows);
  EXPECT_LT(fitted.fontSize, 48);
  EXPECT_GE(fitted.fontSize, 24);
  // The drawn lines stay inside the rectangle on the screen.
  auto corners = t->GetGameObject().GetComponent<RectTransform>()->ScreenCorners();
  EXPECT_GE(fitted.screenBounds[0], corners[0].x - 0.5f);
  EXPECT_LE(fitted.screenBounds[2], corners[2].x + 0.5f);
  EXPECT_GE(fitted.screenBounds[1], corners[0].y - 0.5f);
  EXPECT_LE(fitted.screenBounds[3], corners[2].y + 0.5f);
}

TEST_F(TextFitTest, AOneLineLabelEndsACutNameWithAnEllipsis) {
  Text* t = Label("Длинноеимяигрокаизроссии", {300, 80}, false);
  t->overflow = TextOverflow::Ellipsis;
  TextFit fit = t->Fit();
  EXPECT_TRUE(fit.ellipsized);
  EXPECT_FALSE(fit.overflows);
  EXPECT_EQ(fit.lineCount, 1);
  EXPECT_EQ(fit.shown.substr(fit.shown.size() - 3), "\u2026");
  EXPECT_EQ(fit.shown.rfind("Длин", 0), 0u);
}

TEST_F(TextFitTest, OutsideACanvasThereIsNothingToLayOut) {
  GameObject* go = scene.CreateGameObject("Loose");
  go->AddComponent<RectTransform>();
  EXPECT_FALSE(go->AddComponent<Text>()->Fit().laidOut);
}

}  // namespace
