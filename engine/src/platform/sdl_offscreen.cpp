#include "sdl_offscreen.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "assets/media_decode.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "render/frame_builder.h"
#include "sdl_font.h"

namespace engine {

SdlOffscreen::~SdlOffscreen() {
  // The drawer's textures belong to the renderer and the renderer draws on the surface, so they go
  // in the reverse order of their making.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

SdlOffscreen& SdlOffscreen::Of(Engine& engine) {
  if (auto* o = engine.FindService<SdlOffscreen>()) return *o;
  return engine.SetService(std::make_shared<SdlOffscreen>());
}

bool SdlOffscreen::Resize(int width, int height) {
  if (surface_ && surface_->w == width && surface_->h == height) return true;
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // Cleared before the new attempt: if the surface cannot be made, the test below must see nullptr
  // and not the renderer just destroyed.
  renderer_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("renderer: no offscreen renderer of ") + std::to_string(width) + " x " +
               std::to_string(height) + ": " + SDL_GetError());
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return false;
  }
  drawer_ = std::make_unique<SdlRenderer>(renderer_);
  return true;
}

Picture SdlOffscreen::Render() {
  Engine& engine = Engine::Current();
  int w = Screen::Width(), h = Screen::Height();
  if (w <= 0 || h <= 0 || !Resize(w, h)) return {};
  SdlFont& font = SdlFont::Of(engine);
  FrameBuilder builder(&font);
  drawer_->Draw(builder.Build(engine.GetScene(), w, h), &font);
  Picture p;
  drawer_->ReadPixels(p);
  return p;
}

Picture Screenshot::Render() {
  return SdlOffscreen::Of(Engine::Current()).Render();
}

bool Screenshot::SavePng(const Picture& picture, const std::string& path) {
  if (picture.Empty() || picture.rgba.size() < static_cast<size_t>(picture.width) * picture.height * 4) {
    Log::Error("screenshot: nothing to write to " + path);
    return false;
  }
  std::string error;
  if (!WritePng(path, picture.width, picture.height, picture.rgba.data(), error)) {
    Log::Error("screenshot: cannot write " + path + ": " + error);
    return false;
  }
  Log::Info("screenshot: wrote " + path);
  return true;
}

bool Screenshot::LoadPng(const std::string& path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage image;
  std::string error = in ? "" : "cannot open the file";
  if (!in || !DecodeImage(bytes, image, error)) {
    Log::Error("screenshot: cannot read " + path + ": " + error);
    return false;
  }
  out.width = image.width;
  out.height = image.height;
  out.rgba = std::move(image.rgba);
  return true;
}

}  // namespace engine
