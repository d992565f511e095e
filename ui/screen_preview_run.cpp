#include "ui/screen_preview_run.h"

#include <memory>

#include "core/main_manager.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/render/screenshot.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "gameplay/turret.h"
#include "online/backend_manager.h"
#include "ui/load_ui.h"
#include "ui/rank_ui.h"
#include "ui/start_ui.h"

namespace {

bool LoadingShown() {
  for (engine::Transform* t : engine::Scene::Active().Roots()) {
    auto* load = t->GetGameObject().GetComponent<LoadUI>();
    if (load && t->GetGameObject().ActiveSelf()) return true;
  }
  return false;
}

// Frames for the screen transition, the game's first moments and a pop to settle.
constexpr int kSettleFrames = 45;
// Frames a volley's balls fly before the picture.
constexpr int kFlightFrames = 40;
constexpr int kMaxWaitFrames = 1800;

}  // namespace

void ScreenPreviewRun::Start() {
  StartTask(Run());
}

void ScreenPreviewRun::Fail(const std::string& why) {
  engine::Log::Error("--screen " + std::string(ScreenPreview::Name(screen)) + ": " + why);
  failed = true;
  engine::Engine::Current().Quit();
}

engine::Task ScreenPreviewRun::Run() {
  int waited = 0;
  if (screen == ScreenPreview::Screen::Loading) {
    // The loading screen shows only while the main content loads.
    while (!LoadingShown() && !ScreenPreview::MainReady() && waited++ < kMaxWaitFrames)
      co_await engine::Delay(0);
    if (!LoadingShown()) {
      Fail("the loading screen was not seen");
      co_return;
    }
    if (variant != 0) {
      noSuchState = true;
      Fail("the loading screen has one state");
      co_return;
    }
  } else {
    while (!ScreenPreview::MainReady() && waited++ < kMaxWaitFrames) co_await engine::Delay(0);
    if (!ScreenPreview::MainReady()) {
      Fail("the main content did not come (no login?)");
      co_return;
    }
    // The start-up component picks the panel before its first frame.
    co_await engine::Delay(0);
    if (variant < 0 || variant >= ScreenPreview::Variants(screen)) {
      noSuchState = true;
      Fail("no state " + std::to_string(variant) + " (it has " +
           std::to_string(ScreenPreview::Variants(screen)) + ")");
      co_return;
    }
    if (language != 语言枚举::None) {
      MainManager::Instance()->SetLanguage(language);
      StartUI::Instance()->CloseLanguageUI();
    }
    if (screen == ScreenPreview::Screen::Leaderboard) {
      auto seeded = std::make_shared<bool>(false);
      ScreenPreview::SeedLeaderboard(transport, [seeded] { *seeded = true; });
      for (waited = 0; !*seeded && waited < kMaxWaitFrames; ++waited) co_await engine::Delay(0);
      if (RankUI* rank = RankUI::Instance()) rank->Refresh排行榜();
      for (waited = 0; !ScreenPreview::LeaderboardFilled() && waited < kMaxWaitFrames; ++waited)
        co_await engine::Delay(0);
      if (!ScreenPreview::LeaderboardFilled()) {
        Fail("the sample leaderboard did not fill");
        co_return;
      }
    }
    if (ScreenPreview::InGame(screen)) {
      // Only a player's first game keeps its tips.
      BackendManager::Instance()->UserData->玩过 = screen != ScreenPreview::Screen::Hints;
      StartUI::Instance()->StartGame();
      for (waited = 0; !ScreenPreview::GameReady() && waited < kMaxWaitFrames; ++waited)
        co_await engine::Delay(0);
      for (int i = 0; i < kSettleFrames; ++i) co_await engine::Delay(0);
    }
    if (!ScreenPreview::Show(screen, variant)) {
      Fail("the screen could not be shown (variant " + std::to_string(variant) + ")");
      co_return;
    }
    if (screen == ScreenPreview::Screen::Play) {
      if (炮台* turret = 炮台::Instance()) turret->开火();
      for (int i = 0; i < kFlightFrames; ++i) co_await engine::Delay(0);
    } else {
      // Labels shown for the first time take their text before their first frame.
      for (int i = 0; i < 3; ++i) co_await engine::Delay(0);
    }
  }
  engine::Screenshot::Request(picture, engine::Engine::Current().FrameCount() + 1);
  while (engine::Screenshot::Pending() > 0) co_await engine::Delay(0);
  engine::Engine::Current().Quit();
}
