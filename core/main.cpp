// The program: boots the engine and runs the frame loop, in a window unless told to run headless.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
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

// What was wrong with the command line, then how it is used; the status of a usage error.
int Refuse(const std::string& what) {
  engine::Log::Error("chroma_volley: " + what);
  Usage();
  return 2;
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
  static const char* kWithValue[] = {"--frames",  "--seed",      "--size",
                                     "--content", "--device-id", "--screenshot",
                                     "--screen",  "--language",  "--screenshot-frame"};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      Usage();
      return 0;
    }
    if (arg == "--headless") {
      headless = true;
      continue;
    }
    if (arg == "--log-leaderboard") {
      logLeaderboard = true;
      continue;
    }
    if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
      return Refuse("unknown option '" + arg + "'");
    if (i + 1 >= argc) return Refuse(arg + " needs a value");
    std::string value = argv[++i];
    auto bad = [&] { return Refuse("'" + value + "' is not a value for " + arg); };
    if (arg == "--frames") {
      frames = Number(value.c_str(), 0, INT64_MAX);
      if (!frames) return bad();
    } else if (arg == "--seed") {
      auto seed = Number(value.c_str(), 0, INT64_MAX);
      if (!seed) return bad();
      options.seed = static_cast<uint64_t>(*seed);
    } else if (arg == "--size") {
      size_t x = value.find('x');
      auto w = x == std::string::npos ? std::nullopt : Number(value.substr(0, x).c_str(), 1, 16384);
      auto h = x == std::string::npos ? std::nullopt : Number(value.substr(x + 1).c_str(), 1, 16384);
      if (!w || !h) return bad();
      width = static_cast<int>(*w);
      height = static_cast<int>(*h);
    } else if (arg == "--content") {
      content = value;
    } else if (arg == "--device-id") {
      // The same setting CV_SETTING_deviceId gives; the login never writes it to the log.
      engine::Settings::Override("deviceId", value);
    } else if (arg == "--screenshot") {
      screenshot = value;
    } else if (arg == "--screen") {
      size_t colon = value.find(':');
      screen = ScreenPreview::Parse(value.substr(0, colon));
      auto n = colon == std::string::npos ? std::optional<int64_t>{0}
                                          : Number(value.substr(colon + 1).c_str(), 0, 9999);
      if (!screen || !n) return bad();
      screenVariant = static_cast<int>(*n);
    } else if (arg == "--language") {
      auto language = value == "None" ? std::optional<语言枚举>{语言枚举::None} : LanguageFromName(value);
      if (!language) return bad();
      screenLanguage = *language;
    } else if (arg == "--screenshot-frame") {
      screenshotFrame = Number(value.c_str(), 1, INT64_MAX);
      if (!screenshotFrame) return bad();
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
  // Without the contents of the start-up chain the game cannot start, and a window that stays empty would
  // look like a hang: the run stops and says which one.
  bool cannotStart = false;
  const std::set<std::string> startUp{engine::Settings::Address("入口"), engine::Settings::Address("LoadUI"),
                                      engine::Settings::Address("Main")};
  engine::AssetCatalog::AddFailureListener([&](const std::string& address, const std::string&) {
    if (screen || !startUp.count(address)) return;
    cannotStart = true;
    engine::Log::Error("Chroma Volley: the game cannot start without its content " + address);
    engine.Quit();
  });
  // The screen preview brings a backend of its own. Else the hosted one when it is set, or the embedded one,
  // whose database keeps the player's data: a folder that cannot hold it would lose everything the player
  // does, so the game does not start. Headless, replies come in order on the frame loop.
  if (!screen) {
    if (std::string url = engine::Settings::String("backend.url", ""); !url.empty()) {
      BackendClient::Use(MakeHttpTransport(url, !headless));
    } else {
      std::string database = engine::Settings::String("backend.database", "");
      if (database.empty()) database = DefaultDatabasePath();
      if (std::string problem = DatabaseFolderProblem(database); !problem.empty()) {
        engine::Log::Error("Chroma Volley: " + problem);
        return 1;
      }
      BackendClient::Use(MakeInProcessTransport(database, !headless));
    }
  }
  if (!headless) {
    std::string why;
    auto platform = engine::CreateWindowPlatform({.title = {}, .width = width, .height = height, .audio = true}, &why);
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
  if (cannotStart) return 1;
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
