// The window platform: an SDL2 window and renderer, input at step 1, drawing and screenshots at step 7.
//
// Start-up: the window is made at once but shown, with its renderer, only once the results the start-up is
// waiting for (content reads, backend replies) are in, or after kLongestHiddenStart; until then frames run
// undrawn and unpaced, so the start-up chain is not held back by the frame rate or by drawing. Sound opens on
// a worker thread once the window shows; sounds played before it is ready are dropped, as on a machine
// without sound.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

#include "engine/assets/settings.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/platform/window.h"
#include "engine/render/screenshot.h"
#include "engine/ui/event_system.h"
#include "render/frame_builder.h"
#include "render/screenshot_queue.h"
#include "sdl_font.h"
#include "sdl_input.h"
#include "sdl_renderer.h"

namespace engine {

namespace {

// SDL's stand-in drivers open without any display and show nothing: a game on one of them runs unseen.
bool ShowsNothing(const char* driver) {
  if (!driver) return true;
  for (const char* standIn : {"offscreen", "dummy", "evdev"}) {
    if (SDL_strcasecmp(driver, standIn) == 0) return true;
  }
  return false;
}

// Why no display was found, when the environment names none.
std::string DisplayHint() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w) ? "" : " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

// The longest a window stays hidden while start-up results are awaited.
constexpr std::chrono::milliseconds kLongestHiddenStart{500};

// The setting "window.renderer": SDL's own software renderer, drawing into the window's surface, or the
// driver's accelerated one (OpenGL). Without a graphics card, where OpenGL runs on Mesa's rasteriser, the
// software one is made many times quicker and copies the game's cached shapes and text faster.
bool SoftwareRendererChosen() {
  const std::string kind = Settings::String("window.renderer", "software");
  if (kind == "software") return true;
  if (kind == "accelerated") return false;
  Log::Error("window: the setting window.renderer is '" + kind +
             "', neither \"software\" nor \"accelerated\"; the software renderer draws");
  return true;
}

class SdlWindowPlatform : public Platform {
 public:
  ~SdlWindowPlatform() override {
    // A sound output still opening is waited for, so that it is closed here too.
    if (audioOpening_.valid()) audio_ = audioOpening_.get();
    if (audio_ && AudioDevice::Get() == audio_.get()) AudioDevice::Set(nullptr);
    audio_.reset();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const WindowOptions& options, std::string& why) {
    // Touches arrive as touches only, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = std::string("no video driver could be opened (") + SDL_GetError() + ")" + DisplayHint();
      return false;
    }
    videoReady_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNothing(driver)) {
      why = std::string("no display: the only video driver that opened, '") + (driver ? driver : "none") +
            "', shows no window" + DisplayHint();
      return false;
    }
    const std::string title = options.title.empty() ? Settings::String("window.title") : options.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
      why = std::string("cannot open a window (") + SDL_GetError() + ")";
      return false;
    }
    SDL_StopTextInput();
    software_ = SoftwareRendererChosen();
    // The font's place is asked for now, while the start-up loads, rather than in the first drawn frame.
    if (Engine::Exists()) SdlFont::Of(Engine::Current()).StartLookup();
    wantsAudio_ = options.audio;
    opened_ = std::chrono::steady_clock::now();
    SDL_Point px = Pixels();
    NotifyScreenResized(px.x, px.y);
    return true;
  }

  void PollInput() override {
    if (audioOpening_.valid() &&
        audioOpening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      audio_ = audioOpening_.get();
      if (audio_) AudioDevice::Set(audio_.get());
    }
    EventSystem& events = EventSystem::Current();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        quit_ = true;
      } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SDL_Point px = Pixels();
        NotifyScreenResized(px.x, px.y);
      } else {
        input_.Handle(e, events, WindowSize(), Pixels());
      }
    }
    input_.FollowFocus(events, WindowSize(), Pixels());
  }

  bool Render() override {
    Engine& engine = Engine::Current();
    if (!renderer_) {
      bool waiting =
          engine.AwaitingResults() && std::chrono::steady_clock::now() - opened_ < kLongestHiddenStart;
      // The font is read while the start-up waits, rather than in the first drawn frame, once its place is
      // known.
      if (waiting && SdlFont::Of(engine).Answered()) SdlFont::Of(engine).Available();
      if (waiting || !Show()) return false;
    }
    SDL_Point px = Pixels();
    SdlFont& font = SdlFont::Of(engine);
    FrameBuilder builder(&font);
    drawer_->Draw(builder.Build(engine.GetScene(), px.x, px.y), &font);
    if (auto* queue = ScreenshotQueue::Find(engine)) {
      auto due = queue->TakeDue(engine.FrameCount());
      if (!due.empty()) {
        Picture p;
        if (drawer_->ReadPixels(p)) {
          for (const auto& path : due) Screenshot::SavePng(p, path);
        }
      }
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  bool QuitRequested() override { return quit_; }

 private:
  // Makes the renderer and shows the window; without a renderer the run stops after one error line.
  bool Show() {
    // The chosen renderer, else the other one.
    for (bool software : {software_, !software_}) {
      if (software) {
        // The surface goes to the screen through the display's own framebuffer: SDL's default on X11 is a
        // texture of an accelerated renderer, which costs as much to make as that renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      }
      renderer_ = SDL_CreateRenderer(
          window_, -1,
          (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | SDL_RENDERER_TARGETTEXTURE);
      if (renderer_) break;
    }
    if (!renderer_) {
      Log::Error(std::string("window: no renderer (") + SDL_GetError() + ")");
      quit_ = true;
      return false;
    }
    drawer_ = std::make_unique<SdlRenderer>(renderer_);
    SDL_ShowWindow(window_);
    // Sound opens on a worker thread once the window shows: loading the mixer and its codecs would
    // otherwise compete with the start-up for the library loader and the processor.
    if (wantsAudio_) audioOpening_ = std::async(std::launch::async, [] { return OpenAudioDevice(); });
    wantsAudio_ = false;
    // The renderer's pixels may differ from the window's size (high-density displays).
    SDL_Point px = Pixels();
    NotifyScreenResized(px.x, px.y);
    return true;
  }

  SDL_Point Pixels() const {
    SDL_Point p{0, 0};
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &p.x, &p.y) != 0)
      SDL_GetWindowSize(window_, &p.x, &p.y);
    return p;
  }
  SDL_Point WindowSize() const {
    SDL_Point p{0, 0};
    SDL_GetWindowSize(window_, &p.x, &p.y);
    return p;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  std::unique_ptr<AudioDevice> audio_;
  std::future<std::unique_ptr<AudioDevice>> audioOpening_;
  std::chrono::steady_clock::time_point opened_;
  SdlInput input_;
  bool videoReady_ = false;
  bool software_ = true;
  bool wantsAudio_ = false;
  bool quit_ = false;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string* why) {
  auto platform = std::make_unique<SdlWindowPlatform>();
  std::string cause;
  if (!platform->Open(options, cause)) {
    if (why) {
      *why = std::move(cause);
    } else {
      Log::Error("window: " + cause);
    }
    return nullptr;
  }
  return platform;
}

}  // namespace engine
