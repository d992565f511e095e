// The window: an SDL2 window with its renderer, pointer, touch and text input, and sound.
#pragma once

#include <memory>
#include <string>

#include "engine/loop/engine.h"

namespace engine {

struct WindowOptions {
  /// Empty: the setting "window.title".
  std::string title;
  /// The initial size in window coordinates; portrait by default. The window can be resized.
  int width = 540;
  int height = 960;
  /// Opens the sound output too.
  bool audio = true;
};

/// Opens the window; nullptr when no window can be shown: no video driver opens, or only a stand-in that
/// shows nothing (the offscreen or dummy driver, which is what opens without a display). The cause goes to
/// why, or, without one, to one error line. The platform sets the screen size to the window's pixel size at
/// once and on every resize, dispatches input at step 1 of each frame, draws the scene at step 7, and asks
/// the frame loop to stop when the window is closed.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options = {}, std::string* why = nullptr);

/// Components that follow the screen size (a camera size that depends on the aspect, say).
class IScreenResizeHandler {
 public:
  virtual ~IScreenResizeHandler() = default;
  virtual void OnScreenResized(int width, int height) = 0;
};

/// Sets the screen size and, when it changed, tells every component implementing IScreenResizeHandler on an
/// active object, in creation order. The window platform calls it at step 1; tests may call it.
void NotifyScreenResized(int width, int height);

}  // namespace engine
