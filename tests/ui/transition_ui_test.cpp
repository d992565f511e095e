// The screen transition: the covering slide's busy rule and callback, the uncovering slide, and a slide as
// wide as the view on every window.
#include "ui/transition_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/loop/harness.h"
#include "engine/loop/time.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "test_names.h"

using namespace engine;

namespace {

// A canvas with the transition and its mask resting just left of the view, as the main content has them.
class TransitionTest : public ::testing::Test {
 protected:
  explicit TransitionTest(int width = 1080, int height = 1920) {
    // The harness member is initialised before this body runs, so its scene already exists when
    // the objects below are created.
    Screen::SetSize(width, height);
    GameObject* canvas = CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* holder = CreateGameObject("转场UI", &canvas->GetTransform());
    auto* stretch = holder->AddComponent<RectTransform>();
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {0, 0};
    GameObject* maskObject = CreateGameObject("Mask", &holder->GetTransform());
    mask = maskObject->AddComponent<RectTransform>();
    // Anchors from -1 to 0 across and 0 to 1 up, with no extra size, make the mask exactly as
    // large as its parent and put its right edge on the parent's left edge. One parent width to
    // the right therefore covers the view.
    mask->anchorMin = {-1, 0};
    mask->anchorMax = {0, 1};
    mask->sizeDelta = {0, 0};
    maskObject->AddComponent<Image>();
    // The batch holds back the wake-up until the constructor ends, so Mask and time are set before
    // the transition wakes.
    Scene::WakeBatch batch(h.GetScene());
    transition = holder->AddComponent<转场UI>();
    transition->Mask = mask;
    transition->time = 0.5f;
  }

  // Read in canvas units, not pixels. The tests expect one slide distance here when the view is
  // covered.
  float MaskX() const { return mask->GetTransform().LocalPosition().x; }

  // 0.1 s frames: a 0.5 s slide ends in the fifth frame after it starts.
  Harness h{1, 0.1f};
  RectTransform* mask = nullptr;
  转场UI* transition = nullptr;
};

// Both calls come before any frame has run, so the second meets a slide that has been accepted but
// has not moved yet. It must be dropped together with its callback.
TEST_F(TransitionTest, TwoCoveringSlidesInOneFrameRunOnlyTheFirstCallbackOnceWhenItsSlideEnds) {
  int first = 0, second = 0;
  transition->开始转场([&] { ++first; });
  transition->开始转场([&] { ++second; });
  // Four frames make 0.4 s of the 0.5 s slide, so the callback is still due; the fifth frame ends
  // it.
  h.Step(4);
  EXPECT_EQ(first, 0);
  h.Step(1);
  EXPECT_EQ(first, 1);
  EXPECT_FLOAT_EQ(MaskX(), 1080.f);
  // Ten more frames are time enough for two further slides, so a second request that was queued
  // instead of dropped would show up here.
  h.Step(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// Each callback adds a different power of ten, so the total tells which ones ran: 1 from the first
// slide, nothing from the call made during it, and 100 from the last slide give 101.
TEST_F(TransitionTest, ACoveringSlideIsAcceptedAgainOnceTheLastOneHasEnded) {
  int runs = 0;
  transition->开始转场([&] { ++runs; });
  h.Step(2);
  transition->开始转场([&] { runs += 10; });
  // Two frames have passed already, so these three complete the first slide's five. The refused
  // call must not restart or lengthen it.
  h.Step(3);
  EXPECT_EQ(runs, 1);
  transition->结束转场();
  h.Step(5);
  transition->开始转场([&] { runs += 100; });
  h.Step(5);
  EXPECT_EQ(runs, 101);
}

TEST_F(TransitionTest, CoverThenUncoverReturnsTheMaskToItsRest) {
  const Vec3 rest = mask->GetTransform().LocalPosition();
  // The mask's parent is stretched over the whole canvas, so its corners serve as the outline of
  // the view.
  const auto view =
      mask->GetGameObject().GetTransform().Parent()->GetGameObject().GetComponent<RectTransform>();
  transition->开始转场([] {});
  h.Step(5);
  // Covered: the mask lies exactly on the view.
  auto covered = mask->ScreenCorners();
  auto screen = view->ScreenCorners();
  // Corners are compared on the screen, which checks the mask's size as well as its position; the
  // local x alone would miss a wrong width or height.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(covered[i].x, screen[i].x, 1e-3f) << i;
    EXPECT_NEAR(covered[i].y, screen[i].y, 1e-3f) << i;
  }
  transition->结束转场();
  h.Step(5);
  EXPECT_FLOAT_EQ(MaskX(), rest.x);
}

// The exception must end as one logged error inside the step and must not leave the transition
// busy. The later cover proves this, because its callback could not run if the first slide still
// counted as running.
TEST_F(TransitionTest, AFailingCallbackStillFreesTheTransition) {
  LogCapture log;
  transition->开始转场([] { throw std::runtime_error("boom"); });
  h.Step(5);
  EXPECT_EQ(log.Errors().size(), 1u);
  transition->结束转场();
  h.Step(5);
  int runs = 0;
  transition->开始转场([&] { ++runs; });
  h.Step(5);
  EXPECT_EQ(runs, 1);
}

// The mask is removed after the wake-up, so the check has to happen at the call itself. The
// callback is expected before any frame runs, so whatever waits on it still goes ahead without a
// slide.
TEST_F(TransitionTest, WithoutAMaskTheCallbackRunsAtOnceAfterOneErrorLine) {
  LogCapture log;
  transition->Mask.Reset();
  int runs = 0;
  transition->开始转场([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.Errors().size(), 1u);
  // Nothing is expected after this point: uncovering without a mask and the frame after it only
  // have to get through without a crash.
  transition->结束转场();
  h.Step(1);
}

TEST_F(TransitionTest, TheInstanceLivesFromTheWakeToTheDestruction) {
  EXPECT_EQ(转场UI::Instance(), transition);
  Destroy(&transition->GetGameObject());
  h.Step(1);
  EXPECT_FALSE(转场UI::Instance());
}

// The slide is one canvas width in canvas units, which is the screen width in pixels only on a 1080-wide
// window.
struct WindowCase {
  // The expected slides fit a canvas scale of min(width / 1080, height / 1920), with slide = width
  // / scale. For 540 x 960 the scale is 0.5 and the slide 1080; for 1440 x 1920 it is min(1.33, 1)
  // = 1 and the slide 1440.
  int width, height;
  float slide;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of WindowCase.
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.width << " x " << c.height;
}

class TransitionOnWindow : public TransitionTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  // GetParam is static, so it can be called here although the parameter base is constructed after
  // TransitionTest.
  TransitionOnWindow() : TransitionTest(GetParam().width, GetParam().height) {}
};

TEST_P(TransitionOnWindow, TheCoveringSlideMovesOneCanvasWidthAndCoversTheWholeScreen) {
  EXPECT_FLOAT_EQ(transition->SlideDistance(), GetParam().slide);
  transition->开始转场([] {});
  h.Step(5);
  EXPECT_FLOAT_EQ(MaskX(), GetParam().slide);
  // These are pixels while MaskX is in canvas units: on the 540-wide window the mask moves by 1080
  // yet its far corner lands at x = 540. Corners 0 and 2 are opposite, so the two fix the whole
  // rectangle.
  auto corners = mask->ScreenCorners();
  EXPECT_NEAR(corners[0].x, 0.f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0.f, 1e-2f);
  EXPECT_NEAR(corners[2].x, static_cast<float>(GetParam().width), 1e-2f);
  EXPECT_NEAR(corners[2].y, static_cast<float>(GetParam().height), 1e-2f);
  transition->结束转场();
  h.Step(5);
  EXPECT_NEAR(MaskX(), 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windows, TransitionOnWindow,
                         ::testing::Values(WindowCase{1080, 1920, 1080}, WindowCase{540, 960, 1080},
                                           WindowCase{1440, 1920, 1440}, WindowCase{1080, 2400, 1080},
                                           WindowCase{720, 1280, 1080}),
                         [](const ::testing::TestParamInfo<WindowCase>& tp) {
                           return test_names::Int(tp.param.width) + "x" + test_names::Int(tp.param.height);
                         });

}  // namespace
