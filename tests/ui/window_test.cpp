// The real window under a virtual X display: text in Chinese, Korean and Russian is drawn, and screenshots of
// two frames that differ are neither blank nor the same. ctest runs it under xvfb-run.
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/assets/prefab.h"
#include "engine/render/screenshot.h"
#include "engine/loop/time.h"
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
  if (!std::getenv("DISPLAY")) {
    if (std::getenv("CV_REQUIRE_DISPLAY")) FAIL() << "no DISPLAY: run under xvfb-run";
    GTEST_SKIP() << "no DISPLAY";
  }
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

}  // namespace
