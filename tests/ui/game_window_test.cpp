// The game itself in a real window under a virtual X display: it logs in, loads its screens and shows the
// language choice (Chinese, Korean and Russian among its labels); choosing English changes the picture.
// ctest runs it under xvfb-run with the other window test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "ui/custom_button.h"
#include "ui/start_ui.h"

using namespace engine;

namespace {

// Light pixels inside a UI rectangle of the picture (glyphs on a button).
int LightPixels(const Picture& p, const RectTransform& rect) {
  auto corners = rect.ScreenCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (auto c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  int n = 0;
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
      Color32 c = p.AtScreen({x + 0.5f, y + 0.5f});
      if (c.r > 200 && c.g > 200 && c.b > 200) ++n;
    }
  }
  return n;
}

Vec2 Centre(const RectTransform& rect) {
  auto c = rect.ScreenCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

TEST(UiWindow, TheGameStartsOnTheLanguageChoiceAndChoosingEnglishChangesThePicture) {
  // The test command runs these under xvfb-run (UiWindow.UnderXvfb); without a display they fail, never skip.
  ASSERT_TRUE(std::getenv("DISPLAY")) << "no DISPLAY: run under xvfb-run";
  Settings::Reset();
  Settings::Override("deviceId", "xvfb-window-player");
  Engine engine(EngineOptions{.headless = false, .seed = 1, .screenWidth = 540, .screenHeight = 960});
  engine.SetTargetFrameRate(0);
  auto window = CreateWindowPlatform({"Chroma Volley", 540, 960, false});
  ASSERT_TRUE(window);
  engine.SetPlatform(std::move(window));
  AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/true});

  // As the program does: the start-up hook loads the entry content, which logs in and loads the rest.
  engine.Boot();
  auto languagePanelShown = [] {
    StartUI* start = StartUI::Instance();
    return start && start->语言UI && start->语言UI->ActiveInHierarchy();
  };
  for (int i = 0; i < 200000 && !languagePanelShown(); ++i) engine.RunFrame();
  ASSERT_TRUE(languagePanelShown());
  engine.Run(5);  // the loading screen has hidden itself, the labels have their texts

  std::filesystem::path dir = ::testing::TempDir();
  std::string first = (dir / "cv_game_first.png").string(), second = (dir / "cv_game_second.png").string();
  Screenshot::Request(first, engine.FrameCount() + 1);
  engine.Run(1);

  // The buttons come in the enumeration's order: 中文, English, 한국어, 日本語, Русский, Français, Español.
  Transform& panel = StartUI::Instance()->语言UI->GetTransform();
  std::vector<RectTransform*> buttons;
  for (Transform* child : panel.Children()) {
    GameObject& go = child->GetGameObject();
    if (go.ActiveSelf() && go.GetComponent<CustomButton>() && go.GetComponent<RectTransform>())
      buttons.push_back(child->GetGameObject().GetComponent<RectTransform>());
  }
  ASSERT_EQ(buttons.size(), 7u);

  Picture a;
  ASSERT_TRUE(Screenshot::LoadPng(first, a));
  EXPECT_FALSE(a.IsUniform());
  EXPECT_GT(LightPixels(a, *buttons[0]), 100) << "Chinese";
  EXPECT_GT(LightPixels(a, *buttons[2]), 100) << "Korean";
  EXPECT_GT(LightPixels(a, *buttons[4]), 100) << "Russian";

  // Choosing English: the language panel gives way to the start panel.
  EventSystem::Current().PointerDown(-1, Centre(*buttons[1]));
  EventSystem::Current().PointerUp(-1, Centre(*buttons[1]));
  for (int i = 0; i < 600 && languagePanelShown(); ++i) engine.RunFrame();
  ASSERT_FALSE(languagePanelShown());
  engine.Run(20);  // the press animation has settled
  Screenshot::Request(second, engine.FrameCount() + 1);
  engine.Run(1);
  Picture b;
  ASSERT_TRUE(Screenshot::LoadPng(second, b));
  EXPECT_FALSE(b.IsUniform());
  EXPECT_NE(a.rgba, b.rgba);
  Settings::Reset();
}

}  // namespace
