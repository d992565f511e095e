// The real window under a virtual X display: text in Chinese, Korean and Russian is drawn, and screenshots of
// two frames that differ are neither blank nor the same; small shapes come out as their exact coverage with
// either renderer; sounds played before the sound output is ready are dropped. ctest runs it under xvfb-run
// (with SDL's dummy sound driver).
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/assets/settings.h"
#include "engine/audio/audio.h"
#include "engine/exact_coverage.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/render/screenshot.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using namespace engine;

namespace {

int BrightPixels(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color32 c = p.At(x, y);
      if (c.r > 160 && c.g > 160 && c.b > 160) ++n;
    }
  }
  return n;
}

TEST(UiWindow, DrawsTextInThreeScriptsAndTwoDifferentFramesDiffer) {
  // The test command runs these under xvfb-run (UiWindow.UnderXvfb); without a display they fail, never skip.
  ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run under xvfb-run";
  Engine engine(EngineOptions{.headless = false, .seed = 1, .screenWidth = 540, .screenHeight = 960});
  // No pacing: the frames come as fast as they are drawn.
  engine.SetTargetFrameRate(0);
  auto window = CreateWindowPlatform({"Chroma Volley window test", 540, 960, false});
  ASSERT_TRUE(window);
  engine.SetPlatform(std::move(window));
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);

  AssetCatalog::Configure({CV_TEST_DATA, false});
  auto prefab = AssetCatalog::LoadNow(Settings::Address("WindowTest"));
  ASSERT_TRUE(prefab);
  GameObject* root = Instantiate(prefab);
  ASSERT_TRUE(root);

  std::filesystem::path dir = ::testing::TempDir();
  std::string first = (dir / "cv_window_first.png").string(),
              second = (dir / "cv_window_second.png").string();
  std::filesystem::remove(first);
  std::filesystem::remove(second);
  Screenshot::Request(first, 2);
  engine.Run(2);
  // Something moves between the two pictures.
  root->GetTransform().Find("Ball")->SetPosition({2, 5, 0});
  root->GetTransform().Find("Canvas")->GetChild(0)->SetLocalScale({0.8f, 0.8f, 1});
  Screenshot::Request(second, 4);
  engine.Run(2);
  ASSERT_EQ(engine.FrameCount(), 4u);

  Picture a, b;
  ASSERT_TRUE(Screenshot::LoadPng(first, a));
  ASSERT_TRUE(Screenshot::LoadPng(second, b));
  ASSERT_EQ(a.width, 540);
  ASSERT_EQ(a.height, 960);
  EXPECT_FALSE(a.IsUniform());
  EXPECT_FALSE(b.IsUniform());
  EXPECT_NE(a.rgba, b.rgba);
  // Each label's band of the panel holds glyphs (rows from the top; the canvas is at half scale).
  EXPECT_GT(BrightPixels(a, 60, 480 - 140 - 50, 480, 480 - 140 + 50), 300) << "Chinese";
  EXPECT_GT(BrightPixels(a, 60, 480 - 50, 480, 480 + 50), 300) << "Korean";
  EXPECT_GT(BrightPixels(a, 60, 480 + 140 - 50, 480, 480 + 140 + 50), 300) << "Russian";
}

struct WindowShape {
  Sprite::Shape shape;
  Vec2 center, size;  // window pixels, origin bottom left; corners on the masks' grid of sixteenths
};

// Each renderer of the window draws a ball, its outline and a block as the exact share of each pixel inside
// the outline: interiors and outsides exact, edges within 2 of 255 levels.
TEST(UiWindow, BothRenderersDrawSmallShapesAsTheirExactCoverage) {
  // The test command runs these under xvfb-run (UiWindow.UnderXvfb); without a display they fail, never skip.
  ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run under xvfb-run";
  const WindowShape shapes[] = {{Sprite::Shape::Circle, {100.375f, 700.6875f}, {18, 18}},
                                {Sprite::Shape::Circle, {300.5f, 500.25f}, {24, 24}},
                                {Sprite::Shape::RoundedSquare, {420.625f, 200.4375f}, {54, 54}}};
  for (const char* renderer : {"software", "accelerated"}) {
    Settings::Override("window.renderer", renderer);
    Engine engine(EngineOptions{.headless = false, .seed = 1, .screenWidth = 540, .screenHeight = 960});
    engine.SetTargetFrameRate(0);
    auto window = CreateWindowPlatform({"Chroma Volley shapes", 540, 960, false});
    ASSERT_TRUE(window);
    engine.SetPlatform(std::move(window));
    ASSERT_EQ(Screen::Width(), 540);
    // 96 pixels a unit, the origin at the window's centre, a black background.
    auto* camera = CreateGameObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Black();
    for (const WindowShape& w : shapes) {
      GameObject* go = CreateGameObject("Shape");
      Vec2 at = (w.center - Vec2{270, 480}) / 96.f;
      go->GetTransform().SetPosition({at.x, at.y, 0});
      auto* sprite = go->AddComponent<SpriteRenderer>();
      sprite->sprite = std::make_shared<Sprite>();
      sprite->sprite->shape = w.shape;
      sprite->size = w.size / 96.f;
    }
    std::string path = (std::filesystem::path(::testing::TempDir()) / "cv_window_shapes.png").string();
    std::filesystem::remove(path);
    Screenshot::Request(path, 2);
    engine.Run(2);
    Picture p;
    ASSERT_TRUE(Screenshot::LoadPng(path, p)) << renderer;
    for (const WindowShape& w : shapes) {
      int worst = 0;
      for (int j = static_cast<int>(w.center.y - w.size.y / 2) - 2; j < w.center.y + w.size.y / 2 + 2; ++j) {
        for (int i = static_cast<int>(w.center.x - w.size.x / 2) - 2; i < w.center.x + w.size.x / 2 + 2;
             ++i) {
          const double want =
              255 * engine::testing::ExactCoverage(w.shape, w.center.x, w.center.y, w.size.x, w.size.y, i, j);
          const int got = p.AtScreen({i + 0.5f, j + 0.5f}).r;
          if (want > 254.999 || want < 0.001) {
            ASSERT_EQ(got, std::lround(want)) << renderer << " pixel " << i << ", " << j;
          } else {
            worst = std::max(worst, static_cast<int>(std::lround(std::fabs(got - want))));
          }
        }
      }
      EXPECT_LE(worst, 2) << renderer << " shape at " << w.center.x << ", " << w.center.y;
    }
  }
  Settings::Reset();
}

// The sound output opens on a worker thread once the window shows. A sound played before it is ready is
// dropped: the source keeps time silently and nothing reaches a device; once the output is there sounds play
// through it. Closing the window while the output is still opening waits for it and closes it.
TEST(UiWindow, SoundsPlayedBeforeTheSoundOutputIsReadyAreDropped) {
  // The test command runs these under xvfb-run (UiWindow.UnderXvfb); without a display they fail, never skip.
  ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run under xvfb-run";
  auto clip = std::make_shared<AudioClip>();
  clip->name = "click";
  clip->sampleRate = 22050;
  clip->channels = 1;
  clip->length = 0.2f;
  clip->samples.assign(4410, 1000);
  {
    Engine engine(EngineOptions{.headless = false, .seed = 1, .screenWidth = 540, .screenHeight = 960});
    engine.SetTargetFrameRate(0);
    auto window = CreateWindowPlatform({"Chroma Volley sound", 540, 960, true});
    ASSERT_TRUE(window);
    engine.SetPlatform(std::move(window));
    auto* source = CreateGameObject("Button")->AddComponent<AudioSource>();
    source->clip = clip;
    ASSERT_EQ(AudioDevice::Get(), nullptr);
    source->Play();
    EXPECT_EQ(source->PlayCount(), 1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(clip->deviceCopy, nullptr) << "nothing reached a sound output";
    // The output becomes ready some frames after the window shows.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AudioDevice::Get() && std::chrono::steady_clock::now() < until) engine.RunFrame();
    ASSERT_NE(AudioDevice::Get(), nullptr);
    EXPECT_EQ(clip->deviceCopy, nullptr) << "the early sound is not played late";
    source->Play();
    EXPECT_EQ(source->PlayCount(), 2);
    EXPECT_NE(clip->deviceCopy, nullptr) << "the clip was converted for the output and played";
  }
  EXPECT_EQ(AudioDevice::Get(), nullptr);
  clip->deviceCopy.reset();
  {
    // Closed in the frame the output starts opening in.
    Engine engine(EngineOptions{.headless = false, .seed = 1, .screenWidth = 540, .screenHeight = 960});
    engine.SetTargetFrameRate(0);
    auto window = CreateWindowPlatform({"Chroma Volley sound", 540, 960, true});
    ASSERT_TRUE(window);
    engine.SetPlatform(std::move(window));
    engine.RunFrame();
  }
  EXPECT_EQ(AudioDevice::Get(), nullptr);
}

}  // namespace
