// Rendering without a window: SDL's software renderer on a surface the size of the screen.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/screenshot.h"
#include "sdl_renderer.h"

namespace engine {

class Engine;

class SdlOffscreen {
 public:
  ~SdlOffscreen();
  /// The running engine's offscreen renderer, made on first use.
  static SdlOffscreen& Of(Engine& engine);
  /// Draws the active scene at the screen size and reads it back; empty after one error line.
  Picture Render();

 private:
  bool Resize(int width, int height);
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
};

}  // namespace engine
