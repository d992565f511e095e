// The program: boots the engine and runs the frame loop, in a window unless told to run headless.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "online/ads_service.h"
#include "online/advert_panel_presenter.h"
#include "online/backend_client.h"

namespace {

void Usage() {
  engine::Log::Info(
      "usage: chroma_volley [--headless] [--frames N] [--seed N] [--size WIDTHxHEIGHT] [--content DIR]\n"
      "                     [--device-id ID] [--screenshot FILE [--screenshot-frame N]]\n"
      "  --headless          no window: fixed frame time, no sound (runs 600 frames unless --frames says)\n"
      "  --frames N          stop after N frames (a window otherwise runs until it is closed)\n"
      "  --size WxH          the window (or headless screen) size in pixels; 540x960 by default\n"
      "  --content DIR       the content folder instead of the built-in one\n"
      "  --device-id ID      log in as the device ID instead of this machine (a tester playing another "
      "player)\n"
      "  --screenshot FILE   write a PNG of frame N (--screenshot-frame, default: the last frame of "
      "--frames, else 60)");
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
  engine::EngineOptions options;
  static const char* kWithValue[] = {
      "--frames", "--seed", "--size", "--content", "--device-id", "--screenshot", "--screenshot-frame"};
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
  // The embedded backend keeps the player's data in its database: a folder that cannot hold it would lose
  // everything the player does, so the game does not start.
  std::string database = engine::Settings::String("backend.database", "");
  if (database.empty()) database = DefaultDatabasePath();
  if (std::string problem = DatabaseFolderProblem(database); !problem.empty()) {
    engine::Log::Error("Chroma Volley: " + problem);
    return 1;
  }
  BackendClient::Use(MakeInProcessTransport(database, !headless));
  if (!headless) {
    std::string why;
    auto platform = engine::CreateWindowPlatform({"Chroma Volley", width, height, true}, &why);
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
  if (!screenshot.empty()) {
    int64_t at = screenshotFrame ? *screenshotFrame : frames && *frames > 0 ? *frames : 60;
    engine::Screenshot::Request(screenshot, static_cast<uint64_t>(at));
    // Without a frame budget the run ends once the picture is taken.
    if (!frames) budget = at;
  }

  engine.Boot();
  engine.Run(budget);
  engine::Log::Info("Chroma Volley: ran " + std::to_string(engine.FrameCount()) + " frames");
  if (engine::Screenshot::Pending() > 0) {
    engine::Log::Error("Chroma Volley: the run ended before the screenshot's frame");
    return 1;
  }
  return 0;
}
