// The program: boots the engine and runs the frame loop, in a window unless told to run headless.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "engine/scene/game_object.h"
#include "online/ads_service.h"
#include "online/advert_panel_presenter.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"
#include "online/http_transport.h"
#include "ui/screen_preview.h"
#include "ui/screen_preview_run.h"

namespace {

std::string ScreenNames() {
  std::string names;
  for (ScreenPreview::Screen s : ScreenPreview::All()) {
    if (!names.empty()) names += ", ";
    names += ScreenPreview::Name(s);
  }
  return names;
}

void Usage() {
  engine::Log::Info(
      "usage: chroma_volley [--headless] [--frames N] [--seed N] [--size WIDTHxHEIGHT] [--content DIR]\n"
      "                     [--device-id ID] [--screenshot FILE [--screenshot-frame N]] [--log-leaderboard]\n"
      "                     [--screen NAME[:N] [--language LANGUAGE]]\n"
      "  --headless          no window: fixed frame time, no sound (runs 600 frames unless --frames says)\n"
      "  --frames N          stop after N frames (a window otherwise runs until it is closed)\n"
      "  --size WxH          the window (or headless screen) size in pixels; 540x960 by default\n"
      "  --content DIR       the content folder instead of the built-in one\n"
      "  --device-id ID      log in as the device ID instead of this machine (a tester playing another "
      "player)\n"
      "  --screenshot FILE   write a PNG of frame N (--screenshot-frame, default: the last frame of "
      "--frames, else 60)\n"
      "  --log-leaderboard   once logged in, write the top 100 of the leaderboard to the log\n"
      "  --screen NAME[:N]   for developers: open one screen (state N of it) as a new player on a backend "
      "in\n"
      "                      memory, with sample data, write the --screenshot of it and stop. Screens: " +
      ScreenNames() +
      "\n"
      "  --language L        the language of --screen: a member name (English, 日本語, ...) or 1 to 7; "
      "None\n"
      "                      keeps the new player's choice of language open (English by default)\n"
      "the backend: the embedded one, or the server at the setting backend.url (CV_SETTING_backend_url)");
}

// A whole decimal number within the range, or nothing.
std::optional<int64_t> Number(const char* text, int64_t lo, int64_t hi) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<int64_t> screenshotFrame;
  std::string screenshot;
  std::string content;
  int width = 540, height = 960;
  bool logLeaderboard = false;
  engine::EngineOptions options;
  std::optional<ScreenPreview::Screen> screen;
  int screenVariant = 0;
  语言枚举 screenLanguage = 语言枚举::English;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--frames" && hasValue) {
      frames = Number(argv[++i], 0, INT64_MAX);
      if (!frames) return Usage(), 2;
    } else if (arg == "--seed" && hasValue) {
      auto seed = Number(argv[++i], 0, INT64_MAX);
      if (!seed) return Usage(), 2;
      options.seed = static_cast<uint64_t>(*seed);
    } else if (arg == "--size" && hasValue) {
      std::string v = argv[++i];
      size_t x = v.find('x');
      auto w = x == std::string::npos ? std::nullopt : Number(v.substr(0, x).c_str(), 1, 16384);
      auto h = x == std::string::npos ? std::nullopt : Number(v.substr(x + 1).c_str(), 1, 16384);
      if (!w || !h) return Usage(), 2;
      width = static_cast<int>(*w);
      height = static_cast<int>(*h);
    } else if (arg == "--content" && hasValue) {
      content = argv[++i];
    } else if (arg == "--device-id" && hasValue) {
      // The same setting CV_SETTING_deviceId gives; the login never writes it to the log.
      engine::Settings::Override("deviceId", argv[++i]);
    } else if (arg == "--log-leaderboard") {
      logLeaderboard = true;
    } else if (arg == "--screenshot" && hasValue) {
      screenshot = argv[++i];
    } else if (arg == "--screen" && hasValue) {
      std::string v = argv[++i];
      size_t colon = v.find(':');
      screen = ScreenPreview::Parse(v.substr(0, colon));
      auto n = colon == std::string::npos ? std::optional<int64_t>{0}
                                          : Number(v.substr(colon + 1).c_str(), 0, 9999);
      if (!screen || !n) return Usage(), 2;
      screenVariant = static_cast<int>(*n);
    } else if (arg == "--language" && hasValue) {
      std::string v = argv[++i];
      auto language = v == "None" ? std::optional<语言枚举>{语言枚举::None} : LanguageFromName(v);
      if (!language) return Usage(), 2;
      screenLanguage = *language;
    } else if (arg == "--screenshot-frame" && hasValue) {
      screenshotFrame = Number(argv[++i], 1, INT64_MAX);
      if (!screenshotFrame) return Usage(), 2;
    } else {
      Usage();
      return arg == "--help" ? 0 : 2;
    }
  }

  options.headless = headless;
  options.screenWidth = width;
  options.screenHeight = height;
  engine::Engine engine(options);
  // Headless runs are for checks and pictures of given frames: loads and backend replies then come a fixed
  // number of frames after their request, whatever the machine's speed.
  engine::AssetCatalog::Configure(
      {content.empty() ? engine::DefaultContentRoot() : std::filesystem::path(content), !headless});
  if (headless) {
    if (std::string url = engine::Settings::String("backend.url", ""); !url.empty()) {
      BackendClient::Use(MakeHttpTransport(url, false));
    } else {
      std::string database = engine::Settings::String("backend.database", "");
      BackendClient::Use(MakeInProcessTransport(database.empty() ? DefaultDatabasePath() : database, false));
    }
  }
  if (!headless) {
    std::string why;
    auto platform = engine::CreateWindowPlatform({.width = width, .height = height, .audio = true}, &why);
    if (!platform) {
      // An unseen window would look like a hang; say why and how to play without one.
      engine::Log::Error("Chroma Volley: no window can be shown: " + why +
                         "; run with --headless to play without one");
      return 1;
    }
    engine.SetPlatform(std::move(platform));
    // With a window the player watches adverts on a panel; headless they end as the service is told.
    AdsService::Get().SetPresenter(std::make_shared<AdvertPanelPresenter>());
  }

  int64_t budget = frames ? *frames : headless ? 600 : -1;
  if (screen) {
    if (screenshot.empty()) {
      engine::Log::Error("Chroma Volley: --screen needs --screenshot FILE");
      return 2;
    }
    // A new player on a backend of its own: the preview never touches this machine's players.
    std::shared_ptr<BackendTransport> transport = MakeInProcessTransport(":memory:", false);
    BackendClient::Use(transport);
    auto* run = engine::CreateGameObject("ScreenPreview")->AddComponent<ScreenPreviewRun>();
    run->screen = *screen;
    run->variant = screenVariant;
    run->language = screenLanguage;
    run->picture = screenshot;
    run->transport = transport;
    if (!frames) budget = 3600;
  } else if (!screenshot.empty()) {
    int64_t at = screenshotFrame ? *screenshotFrame : frames && *frames > 0 ? *frames : 60;
    engine::Screenshot::Request(screenshot, static_cast<uint64_t>(at));
    // Without a frame budget the run ends once the picture is taken.
    if (!frames) budget = at;
  }

  // The leaderboard read that logs its rows, once the login has set the profile: who this player sees.
  bool leaderboardAsked = false;
  if (logLeaderboard) {
    engine.AddPhaseHook(engine::FramePhase::Input, [&leaderboardAsked] {
      BackendManager* backend = BackendManager::Instance();
      if (leaderboardAsked || backend == nullptr || backend->UserData == nullptr) return;
      leaderboardAsked = true;
      BackendManager::GetLeaderboard(100);
    });
  }

  engine.Boot();
  engine.Run(budget);
  engine::Log::Info("Chroma Volley: ran " + std::to_string(engine.FrameCount()) + " frames");
  if (screen && ScreenPreviewRun::noSuchState) return 3;
  if (screen && (ScreenPreviewRun::failed || !std::filesystem::exists(screenshot))) {
    engine::Log::Error("Chroma Volley: no picture of the screen was written");
    return 1;
  }
  if (engine::Screenshot::Pending() > 0) {
    engine::Log::Error("Chroma Volley: the run ended before the screenshot's frame");
    return 1;
  }
  return 0;
}
