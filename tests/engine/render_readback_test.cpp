// What the renderer draws, read back from an offscreen frame: world placement through the camera, colours,
// sorting, lines, UI anchors, fills, masks and the cut-out image, and text in any script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/harness.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui.h"
#include "exact_coverage.h"
#include "ui_test_scene.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Builds small scenes, renders them offscreen and compares single pixels, or counts of bright
// pixels, with the colours that the geometry predicts. The fixtures build on one another: the base
// sets the screen, font and camera, the next adds a canvas, and the last adds a red world with a
// mask over it. A test places its objects first and then calls Screenshot::Render, because the
// picture it gets back is compared as a finished frame. Sample points lie a few pixels inside or
// outside an edge, so that the smoothing of edges does not decide a result.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr const char* kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 3) {
  // Compares one channel, and a difference equal to the tolerance still passes. Alpha is never
  // compared, so a wrong alpha in the picture goes unnoticed.
  auto off = [&](uint8_t a, uint8_t b) {
    return std::abs(static_cast<int>(a) - static_cast<int>(b)) > tolerance;
  };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
  }
  return ::testing::AssertionSuccess();
}

// A 200 x 400 screen and a camera showing 10 world units of height: 40 pixels per unit, origin at the centre.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(200, 400);
    Settings::Override("font.path", kFont);
    Settings::Override("font.index", "2");
    camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Black();
  }
  // The font overrides are global settings and would otherwise stay in force for tests that run
  // later in the same process.
  void TearDown() override { Settings::Reset(); }

  // Places a coloured rectangle, measured in world units, with its centre at the given point. With
  // no sprite given it draws as a plain filled rectangle. The returned pointer belongs to the
  // scene's object, so callers may adjust it but must not delete it.
  SpriteRenderer* Sprite(Vec3 at, Vec2 size, Color color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    GameObject* go = scene.CreateGameObject("Sprite");
    go->GetTransform().SetPosition(at);
    auto* s = go->AddComponent<SpriteRenderer>();
    s->size = size;
    s->color = color;
    s->sprite = std::move(sprite);
    return s;
  }
  static std::shared_ptr<engine::Sprite> Shape(engine::Sprite::Shape shape) {
    auto s = std::make_shared<engine::Sprite>();
    s->shape = shape;
    return s;
  }
  // Projects through the camera as it stands now, so the camera must not have moved since the
  // picture was rendered.
  Color32 WorldPixel(const Picture& p, Vec3 world) { return p.AtScreen(camera->WorldToScreenPoint(world)); }

  // Members are initialised in the order they are declared, so the harness has to come before the
  // scene reference taken from it.
  Harness h;
  Scene& scene = h.GetScene();
  Camera* camera = nullptr;
};

TEST_F(RenderTest, SpriteColourLandsWhereTheCameraSays) {
  // Moving the camera half a unit right shifts the world left on screen: x is 100 + (2 - 0.5) * 40
  // = 160, and y is 200 + 3 * 40 = 320.
  camera->GetTransform().SetPosition({0.5f, 0, -10});
  Sprite({2, 3, 0}, {1, 1}, Color{1, 0, 0, 1});
  EXPECT_EQ(camera->WorldToScreenPoint({2, 3, 0}), (Vec2{160, 320}));
  Picture p = Screenshot::Render();
  ASSERT_EQ(p.width, 200);
  ASSERT_EQ(p.height, 400);
  EXPECT_TRUE(Near(p.AtScreen({160, 320}), kRed));
  // One unit is 40 pixels, so the square reaches 20 pixels from its centre: 18 is inside and 22 is
  // outside.
  EXPECT_TRUE(Near(p.AtScreen({160 - 18, 320 + 18}), kRed));
  EXPECT_TRUE(Near(p.AtScreen({160 + 22, 320}), kBlack));
  EXPECT_TRUE(Near(p.AtScreen({160, 320 - 22}), kBlack));
}

TEST_F(RenderTest, ColoursAboveOneDrawClampedAndRotationTurnsTheSprite) {
  // The bar measures 160 x 20 pixels, so 70 pixels from the centre is inside along its length and
  // outside across it. The quarter turn swaps the two results.
  SpriteRenderer* s = Sprite({0, 0, 0}, {4, 0.5f}, Color{2.f, 0.5f, 0.f, 1});
  Picture flat = Screenshot::Render();
  // Red 2.0 is cut to 255 and green 0.5 becomes about 128. Scaling the whole colour down to fit
  // would instead have halved the green.
  EXPECT_TRUE(Near(flat.AtScreen({100 + 70, 200}), Color32{255, 128, 0, 255}));
  EXPECT_TRUE(Near(flat.AtScreen({100, 200 + 70}), kBlack));
  s->GetTransform().SetLocalEulerAngles({0, 0, 90});
  Picture turned = Screenshot::Render();
  EXPECT_TRUE(Near(turned.AtScreen({100 + 70, 200}), kBlack));
  EXPECT_TRUE(Near(turned.AtScreen({100, 200 + 70}), Color32{255, 128, 0, 255}));
}

TEST_F(RenderTest, SortingOrderThenCreationDecidesWhatIsOnTop) {
  // This red square is created first, yet its higher order puts it over the green one made later.
  // The pair on the right has equal orders, so there the later blue one wins.
  Sprite({-1, 0, 0}, {2, 2}, Color{1, 0, 0, 1})->sortingOrder = 1;
  Sprite({-1, 0, 0}, {2, 2}, Color{0, 1, 0, 1});
  Sprite({1, 0, 0}, {2, 2}, Color{1, 0, 0, 1});
  Sprite({1, 0, 0}, {2, 2}, Color{0, 0, 1, 1});
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(WorldPixel(p, {-1, 0, 0}), kRed));
  EXPECT_TRUE(Near(WorldPixel(p, {1, 0, 0}), kBlue));
  // Inactive objects draw nothing.
  scene.FindObjectsOfType<SpriteRenderer>()[3]->GetGameObject().SetActive(false);
  // Index 3 is the blue square, the fourth sprite created. Hiding it uncovers the red one at the
  // same place.
  EXPECT_TRUE(Near(WorldPixel(Screenshot::Render(), {1, 0, 0}), kRed));
}

TEST_F(RenderTest, BuiltInCircleIsRoundAndImageSpritesKeepTheirPixels) {
  Sprite({-1, 2, 0}, {2, 2}, Color{0, 1, 0, 1}, Shape(engine::Sprite::Shape::Circle));
  Sprite({1, 2, 0}, {2, 2}, Color{0, 1, 0, 1}, Shape(engine::Sprite::Shape::RoundedSquare));
  AssetCatalog::Configure({CV_TEST_DATA, false});
  auto quad = std::dynamic_pointer_cast<engine::Sprite>(AssetCatalog::LoadNow("quad.png"));
  ASSERT_TRUE(quad);
  ASSERT_EQ(quad->width, 2);
  Sprite({0, -2, 0}, {2, 2}, Color::White(), quad);
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(WorldPixel(p, {-1, 2, 0}), kGreen));
  // The circle has a radius of 1 unit, so 0.9 along an axis is inside. The point (0.85, 0.85) lies
  // about 1.2 from the centre: outside the circle but still within its square.
  EXPECT_TRUE(Near(WorldPixel(p, {-1 + 0.9f, 2, 0}), kGreen));
  EXPECT_TRUE(Near(WorldPixel(p, {-1 + 0.85f, 2 + 0.85f, 0}), kBlack))
      << "a circle leaves its square's corners";
  // The two samples bracket the rounding: (0.8, 0.8) must still be filled, while (0.98, 0.98),
  // almost at the corner, must be empty.
  EXPECT_TRUE(Near(WorldPixel(p, {1 + 0.8f, 2 + 0.8f, 0}), kGreen));
  EXPECT_TRUE(Near(WorldPixel(p, {1 + 0.98f, 2 + 0.98f, 0}), kBlack))
      << "a rounded square rounds its corners";
  // Top left, top right, bottom left, bottom right of the image, as its rows are stored from the top.
  const Vec3 quarters[4] = {{-0.5f, -1.5f, 0}, {0.5f, -1.5f, 0}, {-0.5f, -2.5f, 0}, {0.5f, -2.5f, 0}};
  for (int i = 0; i < 4; ++i) {
    // Each pixel takes four bytes, so with a width of 2 the index i = 2 starts at byte 8, the left
    // pixel of the second row. On screen each image pixel covers one world unit and is sampled at
    // its middle.
    Color32 want{quad->rgba[i * 4], quad->rgba[i * 4 + 1], quad->rgba[i * 4 + 2], 255};
    // A pixel that is not fully opaque would blend with the background, so its stored colour
    // cannot be compared directly.
    if (quad->rgba[i * 4 + 3] < 255) continue;
    EXPECT_TRUE(Near(WorldPixel(p, quarters[i]), want)) << "quarter " << i;
  }
}

struct ShapeCase {
  const char* name;
  engine::Sprite::Shape shape;
  Vec2 center, size;  // screen pixels; the corners on the grid of sixteenths of a pixel that masks use
};

// Small shapes (a ball, its outline, a block) drawn as they are in play: each pixel is the exact share of
// its square inside the outline, opaque white over black. Interiors and outsides are exact, edge pixels
// within 2 of 255 levels (the mask's rounding to whole levels and the blend's).
TEST_F(RenderTest, SmallShapesDrawTheExactCoverageOfTheirOutline) {
  const ShapeCase cases[] = {
      {"ball", engine::Sprite::Shape::Circle, {50.375f, 300.6875f}, {18, 18}},
      {"outline", engine::Sprite::Shape::Circle, {150, 300}, {24, 24}},
      {"ellipse", engine::Sprite::Shape::Circle, {60.25f, 200.5f}, {40, 24}},
      {"block", engine::Sprite::Shape::RoundedSquare, {140.625f, 180.4375f}, {54, 54}},
      {"bar", engine::Sprite::Shape::RoundedSquare, {100.5f, 80.75f}, {120, 31}},
  };
  for (const ShapeCase& c : cases) {
    Vec2 world = (c.center - Vec2{100, 200}) / 40.f;
    Sprite({world.x, world.y, 0}, c.size / 40.f, Color::White(), Shape(c.shape));
  }
  Picture p = Screenshot::Render();
  ASSERT_EQ(p.width, 200);
  for (const ShapeCase& c : cases) {
    int edge = 0, worst = 0;
    for (int j = static_cast<int>(c.center.y - c.size.y / 2) - 2; j < c.center.y + c.size.y / 2 + 2; ++j) {
      for (int i = static_cast<int>(c.center.x - c.size.x / 2) - 2; i < c.center.x + c.size.x / 2 + 2; ++i) {
        const double want =
            255 * engine::testing::ExactCoverage(c.shape, c.center.x, c.center.y, c.size.x, c.size.y, i, j);
        const Color32 got = p.AtScreen({i + 0.5f, j + 0.5f});
        ASSERT_TRUE(got.r == got.g && got.g == got.b) << c.name << " pixel " << i << ", " << j;
        if (want > 254.999 || want < 0.001) {
          ASSERT_EQ(got.r, std::lround(want)) << c.name << " pixel " << i << ", " << j;
        } else {
          ++edge;
          worst = std::max(worst, static_cast<int>(std::lround(std::fabs(got.r - want))));
        }
      }
    }
    EXPECT_GT(edge, 0) << c.name;
    EXPECT_LE(worst, 2) << c.name;
  }
}

// A translucent tint over a coloured background: each channel of an edge pixel blends by its coverage
// times the tint's alpha.
TEST_F(RenderTest, SmallShapesBlendTheirTintByCoverage) {
  camera->backgroundColor = Color{0.1f, 0.3f, 0.5f, 1};
  const Color tint{1.f, 0.6f, 0.2f, 0.8f};
  const Vec2 center{70.4375f, 250.8125f}, size{18, 18};
  Vec2 world = (center - Vec2{100, 200}) / 40.f;
  Sprite({world.x, world.y, 0}, size / 40.f, tint, Shape(engine::Sprite::Shape::Circle));
  Picture p = Screenshot::Render();
  const double back[3] = {0.1 * 255, 0.3 * 255, 0.5 * 255}, front[3] = {255, 0.6 * 255, 0.2 * 255};
  int worst = 0;
  for (int j = 238; j < 264; ++j) {
    for (int i = 58; i < 84; ++i) {
      const double a = 0.8 * engine::testing::ExactCoverage(engine::Sprite::Shape::Circle, center.x, center.y,
                                                            size.x, size.y, i, j);
      const Color32 got = p.AtScreen({i + 0.5f, j + 0.5f});
      const uint8_t channels[3] = {got.r, got.g, got.b};
      for (int k = 0; k < 3; ++k) {
        const double want = back[k] + (front[k] - back[k]) * a;
        worst = std::max(worst, static_cast<int>(std::lround(std::fabs(channels[k] - want))));
      }
    }
  }
  EXPECT_LE(worst, 3);
}

// A circle too large for a mask is drawn as a feathered polygon: it sits on its outline, its coverage
// centred where the circle is and adding up to its area, wherever it lies between pixels.
TEST_F(RenderTest, LargeCirclesDrawnAsGeometrySitOnTheirOutline) {
  for (Vec2 offset : {Vec2{0, 0}, Vec2{0.25f, 0.75f}, Vec2{0.5f, 0.5f}, Vec2{0.8f, 0.1f}}) {
    const Vec2 center = Vec2{100, 200} + offset;
    const float diameter = 160;
    SpriteRenderer* s = Sprite({offset.x / 40.f, offset.y / 40.f, 0}, {diameter / 40.f, diameter / 40.f},
                               Color::White(), Shape(engine::Sprite::Shape::Circle));
    Picture p = Screenshot::Render();
    double sum = 0, sx = 0, sy = 0;
    for (int j = 110; j < 290; ++j) {
      for (int i = 10; i < 190; ++i) {
        const double c = p.AtScreen({i + 0.5f, j + 0.5f}).r / 255.0;
        sum += c;
        sx += c * (i + 0.5);
        sy += c * (j + 0.5);
      }
    }
    const double area = 3.14159265358979 * diameter * diameter / 4;
    EXPECT_NEAR(sum, area, area * 0.01) << offset.x << ", " << offset.y;
    EXPECT_NEAR(sx / sum, center.x, 0.05) << offset.x << ", " << offset.y;
    EXPECT_NEAR(sy / sum, center.y, 0.05) << offset.x << ", " << offset.y;
    s->GetGameObject().SetActive(false);
  }
}

TEST_F(RenderTest, LineWidthIsInWorldUnits) {
  GameObject* go = scene.CreateGameObject("Aim");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{-2, -1, 0}, {0, -1, 0}, {1, 1, 0}});
  // Half of the width lies on each side of the path: 0.25 units, or 10 pixels. A point 0.2 units
  // off the first segment is therefore covered and one 0.35 units off is not.
  line->width = 0.5f;
  line->color = {1, 1, 1, 1};
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(WorldPixel(p, {-1, -1, 0}), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(WorldPixel(p, {-1, -1 + 0.2f, 0}), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(WorldPixel(p, {-1, -1 + 0.35f, 0}), kBlack));
  // This is the midpoint of the slanted second segment, from (0, -1) to (1, 1), so it shows that
  // the line continues past its first corner.
  EXPECT_TRUE(Near(WorldPixel(p, {0.5f, 0, 0}), {255, 255, 255, 255}));
}

class UiRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    // This override replaces the base method, so it must call it explicitly. Without that call
    // there would be no camera, and the screen size would not be the one the tests count on.
    RenderTest::SetUp();
    canvas = MakeCanvas(scene);
  }
  GameObject* canvas = nullptr;
};

TEST_F(UiRenderTest, AnchorsPlaceImagesOnTheScaledCanvas) {
  // 200 x 400 pixels: the canvas scales by 200 / 1080 and measures 1080 x 2160 units.
  MakeImage(scene, "Corner", canvas,
            {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .size = {270, 270}, .pivot = {1, 1}}, {1, 0, 0, 1});
  // The anchors span the full width, so a size of 0 in x means no change to that width, not an
  // empty image. The height is 216 * 200 / 1080 = 40 pixels up from the bottom edge.
  MakeImage(scene, "Band", canvas,
            {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .size = {0, 216}, .pivot = {0.5f, 0}}, {0, 0, 1, 1});
  Picture p = Screenshot::Render();
  // The corner image is 270 * 200 / 1080 = 50 pixels square. With anchor and pivot both at the top
  // right it covers x from 150 to 200 and y from 350 to 400, so 145 and 345 fall just outside.
  EXPECT_TRUE(Near(p.AtScreen({175, 375}), kRed));
  EXPECT_TRUE(Near(p.AtScreen({145, 375}), kBlack));
  EXPECT_TRUE(Near(p.AtScreen({175, 345}), kBlack));
  EXPECT_TRUE(Near(p.AtScreen({5, 20}), kBlue));
  EXPECT_TRUE(Near(p.AtScreen({195, 35}), kBlue));
  EXPECT_TRUE(Near(p.AtScreen({100, 45}), kBlack));
}

TEST_F(UiRenderTest, UiDrawsOverTheWorldInHierarchyOrder) {
  // At 400 x 800 pixels this sprite covers the whole screen, so red shows wherever no UI is drawn.
  Sprite({0, 0, 0}, {10, 20}, Color{1, 0, 0, 1});
  GameObject* back = MakeImage(scene, "Back", canvas, {.size = {540, 540}}, {0, 1, 0, 1});
  // Front is a child of Back and is drawn after it. Their half sizes are 25 and 50 pixels, so the
  // samples at 0, 40 and 60 pixels meet Front, Back and the world in turn.
  MakeImage(scene, "Front", back, {.size = {270, 270}}, {0, 0, 1, 1});
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(p.AtScreen({100, 200}), kBlue));
  EXPECT_TRUE(Near(p.AtScreen({100 + 40, 200}), kGreen));
  EXPECT_TRUE(Near(p.AtScreen({100 + 60, 200}), kRed));
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  // The meaning depends on the method. In these cases 0 is the left edge for horizontal fills and
  // the bottom for vertical and radial ones, 1 is the right edge, and 2 is the top of a radial
  // fill.
  int origin;
  float amount;
  Vec2 drawn, empty;  // offsets from the image's centre, in pixels (the image is 100 pixels square)
};

// Joins the canvas fixture with a parameter source, so each case gets its own fresh scene and
// canvas.
class UiFill : public UiRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFill, FillAmountDrawsItsShare) {
  const FillCase& c = GetParam();
  auto* image = MakeImage(scene, "Bar", canvas, {.size = {540, 540}}, {1, 1, 1, 1})->GetComponent<Image>();
  image->type = Image::Type::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->fillAmount = c.amount;
  Picture p = Screenshot::Render();
  // Both points lie within the full image, so a fill that ignored its amount would fail on the
  // second and one that drew nothing would fail on the first.
  EXPECT_TRUE(Near(p.AtScreen(Vec2{100, 200} + c.drawn), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(p.AtScreen(Vec2{100, 200} + c.empty), kBlack));
}

// A quarter filled from the left covers offsets -50 to -25, so -40 is drawn and -10 is empty. A
// radial fill of three quarters from the bottom passes bottom left, top left and top right,
// leaving the bottom right empty.
INSTANTIATE_TEST_SUITE_P(
    Methods, UiFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", Image::FillMethod::Horizontal, 0, 0.25f, {-40, 0}, {-10, 0}},
        FillCase{"HorizontalFromRight", Image::FillMethod::Horizontal, 1, 0.25f, {40, 0}, {10, 0}},
        FillCase{"VerticalFromBottom", Image::FillMethod::Vertical, 0, 0.5f, {0, -20}, {0, 20}},
        // From the bottom, clockwise: the first quarter is the bottom-left quadrant.
        FillCase{"RadialQuarter", Image::FillMethod::Radial360, 0, 0.25f, {-25, -25}, {25, -25}},
        FillCase{"RadialThreeQuarters", Image::FillMethod::Radial360, 0, 0.75f, {25, 25}, {25, -25}},
        FillCase{"RadialFromTop", Image::FillMethod::Radial360, 2, 0.25f, {25, 25}, {-25, 25}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(UiRenderTest, EmptyFillDrawsNothing) {
  auto* image = MakeImage(scene, "Bar", canvas, {.size = {540, 540}}, {1, 1, 1, 1})->GetComponent<Image>();
  image->type = Image::Type::Filled;
  for (auto method :
       {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360}) {
    image->fillMethod = method;
    image->fillAmount = 0;
    // A zero amount must not leave even a thin sliver at the edge or along the starting ray. One
    // differing pixel makes the picture non-uniform, and the streamed number tells which method
    // drew it.
    EXPECT_TRUE(Screenshot::Render().IsUniform()) << static_cast<int>(method);
  }
}

class MaskRenderTest : public UiRenderTest {
 protected:
  // The world is red everywhere; the mask is 100 pixels square at the centre and draws no graphic itself.
  void SetUp() override {
    UiRenderTest::SetUp();
    Sprite({0, 0, 0}, {20, 20}, Color{1, 0, 0, 1});
    mask = MakeImage(scene, "Mask", canvas, {.size = {540, 540}}, {1, 1, 1, 1});
    // With the graphic hidden, a sampled colour comes either from a child of the mask or from the
    // red world behind it, never from the mask's own white image.
    mask->AddComponent<Mask>()->showMaskGraphic = false;
  }
  GameObject* mask = nullptr;
  static constexpr Vec2 kCenter{100, 200};
  // The point lies about 64 pixels from the centre, while the inscribed circle has a radius of 50.
  // It therefore tells a mask that follows its sprite's shape from one that clips to its
  // rectangle.
  static constexpr Vec2 kRectCorner{100 + 45, 200 + 45};  // inside the square, outside its inscribed circle
  static constexpr Vec2 kOutside{100 + 80, 200};
};

// The game's cut-out image: an Image that draws only outside its mask's shape.
class CutOut : public Image {
 public:
  // The answer applies to this image alone. Ordinary children of the same mask are still clipped
  // to its inside.
  bool DrawsOutsideMask() const override { return true; }
};

TEST_F(MaskRenderTest, ChildrenDrawOnlyInsideTheMasksRectangle) {
  // At about 556 pixels square the content is larger than the screen, so any red that remains is
  // due to the mask and not to the content's own size.
  MakeImage(scene, "Content", mask, {.size = {3000, 3000}}, {0, 1, 0, 1});
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(p.AtScreen(kCenter), kGreen));
  EXPECT_TRUE(Near(p.AtScreen(kRectCorner), kGreen));
  EXPECT_TRUE(Near(p.AtScreen(kOutside), kRed));
}

TEST_F(MaskRenderTest, ChildrenDrawOnlyInsideTheMasksShape) {
  // The mask takes its shape from the sprite of the Image on the same object, so setting that
  // sprite is enough to change how children are clipped.
  mask->GetComponent<Image>()->sprite = Shape(engine::Sprite::Shape::Circle);
  MakeImage(scene, "Content", mask, {.size = {3000, 3000}}, {0, 1, 0, 1});
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(p.AtScreen(kCenter), kGreen));
  EXPECT_TRUE(Near(p.AtScreen(kRectCorner), kRed));
  EXPECT_TRUE(Near(p.AtScreen(kOutside), kRed));
}

TEST_F(MaskRenderTest, CutOutDrawsOutsideTheMaskAndNotInside) {
  mask->GetComponent<Image>()->sprite = Shape(engine::Sprite::Shape::Circle);
  GameObject* cut = MakeRect(scene, "Shade", mask, {.size = {3000, 3000}});
  // The object is made as a bare rectangle because CutOut is itself an Image and supplies the
  // graphic.
  cut->AddComponent<CutOut>()->color = {0, 0, 1, 1};
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(p.AtScreen(kCenter), kRed));
  EXPECT_TRUE(Near(p.AtScreen(kRectCorner), kBlue));
  EXPECT_TRUE(Near(p.AtScreen(kOutside), kBlue));
  // A pixel near the screen's corner shows that the shade covers the area far from the mask, not
  // just a border around it.
  EXPECT_TRUE(Near(p.AtScreen({5, 5}), kBlue));
}

TEST_F(MaskRenderTest, HalfTransparentCutOutBlendsOverWhatLiesBelow) {
  GameObject* cut = MakeRect(scene, "Shade", mask, {.size = {3000, 3000}});
  cut->AddComponent<CutOut>()->color = {0, 0, 1, 0.5f};
  // A normal child under the same mask still draws inside it.
  MakeImage(scene, "Content", mask, {.size = {3000, 3000}}, {0, 1, 0, 1});
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(p.AtScreen(kCenter), kGreen));
  // Half blue over full red gives about 128 in both channels. The tolerance is one wider than the
  // default to leave room for rounding in the blend.
  EXPECT_TRUE(Near(p.AtScreen(kOutside), {128, 0, 128, 255}, 4));
}

TEST_F(MaskRenderTest, ShownMaskGraphicDrawsUnderItsChildren) {
  mask->GetComponent<Mask>()->showMaskGraphic = true;
  MakeImage(scene, "Dot", mask, {.size = {100, 100}}, {0, 0, 1, 1});
  Picture p = Screenshot::Render();
  EXPECT_TRUE(Near(p.AtScreen(kCenter), kBlue));
  // The dot is about 18 pixels wide, so 30 pixels from the centre is past the dot but inside the
  // mask, where the mask's own white graphic shows.
  EXPECT_TRUE(Near(p.AtScreen({100 + 30, 200}), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(p.AtScreen(kOutside), kRed));
}

// Counts the pixels brighter than a threshold inside a screen box.
int BrightPixels(const Picture& p, Vec2 min, Vec2 max) {
  // Steps one pixel at a time from min up to but not including max. A pixel must be bright in all
  // three channels, so strongly coloured ones and the faint edges of glyphs are not counted.
  int n = 0;
  for (float y = min.y; y < max.y; y += 1) {
    for (float x = min.x; x < max.x; x += 1) {
      Color32 c = p.AtScreen({x, y});
      if (c.r > 128 && c.g > 128 && c.b > 128) ++n;
    }
  }
  return n;
}

TEST_F(UiRenderTest, TextInChineseKoreanAndRussianIsDrawnInItsRectangle) {
  // The canvas now scales by 540 / 1080 = 0.5, so the label is 500 x 300 pixels around (270, 480)
  // and spans y from 330 to 630.
  Screen::SetSize(540, 960);
  GameObject* label = MakeRect(scene, "Label", canvas, {.size = {1000, 600}});
  auto* text = label->AddComponent<Text>();
  text->text = "中文<br>한국어<br><size=-20>Русский</size>";
  text->fontSize = 120;
  Picture p = Screenshot::Render();
  // Three lines in the middle of the screen, nothing above or below the label.
  EXPECT_GT(BrightPixels(p, {20, 480 + 70}, {520, 480 + 150}), 200);
  EXPECT_GT(BrightPixels(p, {20, 480 - 40}, {520, 480 + 40}), 200);
  EXPECT_GT(BrightPixels(p, {20, 480 - 150}, {520, 480 - 70}), 200);
  EXPECT_EQ(BrightPixels(p, {0, 800}, {540, 960}), 0);
  EXPECT_EQ(BrightPixels(p, {0, 0}, {540, 160}), 0);
}

// A pictograph that the game's font lacks (a player may put one in a name) comes from the colour emoji font,
// in its own colours, beside the letters; white text alone is grey.
TEST_F(UiRenderTest, EmojiTheFontLacksAreDrawnInColourFromTheFallbackFont) {
  Screen::SetSize(540, 960);
  GameObject* label = MakeRect(scene, "Label", canvas, {.size = {1000, 400}});
  auto* text = label->AddComponent<Text>();
  text->text = "A\U0001F525A";
  text->fontSize = 200;
  Picture p = Screenshot::Render();
  int coloured = 0;
  for (int y = 380; y < 580; ++y) {
    for (int x = 0; x < 540; ++x) {
      Color32 c = p.At(x, y);
      coloured += c.r > 120 && c.r > c.b + 60;
    }
  }
  // The flame is orange and red; the letters beside it are white.
  EXPECT_GT(coloured, 500);
  EXPECT_GT(BrightPixels(p, {20, 380}, {160, 580}), 100) << "the first letter";
}

TEST_F(UiRenderTest, BlockLifeTextIsDrawnOnItsObject) {
  GameObject* block = scene.CreateGameObject("Block");
  block->GetTransform().SetPosition({-1, 2, 0});
  auto* life = block->AddComponent<TextMesh>();
  life->text = "128";
  life->characterSize = 1;
  Picture p = Screenshot::Render();
  // The block projects to (100 - 40, 200 + 80) = (60, 280). The number must appear within 20
  // pixels above or below that point and leave the strip starting 30 pixels above it empty.
  Vec2 at = camera->WorldToScreenPoint({-1, 2, 0});
  EXPECT_GT(BrightPixels(p, at - Vec2{40, 20}, at + Vec2{40, 20}), 30);
  EXPECT_EQ(BrightPixels(p, at + Vec2{-40, 30}, at + Vec2{40, 100}), 0);
}

TEST(RenderFont, AMissingFontIsOneErrorLineAndTextIsSkipped) {
  Harness h;
  Screen::SetSize(100, 100);
  Settings::Override("font.path", "/nonexistent/font.ttc");
  Settings::Override("font.index", "0");
  MakeRect(h.GetScene(), "Label", MakeCanvas(h.GetScene()), {})->AddComponent<Text>()->text = "中文";
  // The capture has to exist before the first render, because the error is expected just once and
  // the second render must add nothing.
  LogCapture logs;
  Picture first = Screenshot::Render();
  Picture second = Screenshot::Render();
  // There is no fixture here to restore the settings, and a failed ASSERT below would return
  // early, so the reset comes before the checks.
  Settings::Reset();
  // This has to be an ASSERT, since the next line reads the first element.
  ASSERT_EQ(logs.Errors().size(), 1u);
  EXPECT_THAT(logs.Errors()[0], ::testing::HasSubstr("/nonexistent/font.ttc"));
  EXPECT_TRUE(first.IsUniform());
  EXPECT_TRUE(second.IsUniform());
}

}  // namespace
