// Image decoding through SDL_image; it needs no video device, so headless runs use it too.
#include <SDL.h>

#include <cstring>

#include "assets/media_decode.h"
#include "sdl_image_library.h"
#include "sdl_library.h"

namespace engine {

const SdlImageFunctions& SdlImage() {
  static const SdlImageFunctions functions = [] {
    SdlImageFunctions f;
    void* library = SdlLibrary::Open("libSDL2_image-2.0.so.0", f.why);
    if (library && SdlLibrary::Find(library, "IMG_Load_RW", f.Load_RW, f.why) &&
        SdlLibrary::Find(library, "IMG_SavePNG", f.SavePNG, f.why)) {
      f.why.clear();
    } else if (f.why.empty()) {
      f.why = "SDL_image is not complete";
    }
    return f;
  }();
  return functions;
}

bool DecodeImage(const std::vector<uint8_t>& bytes, DecodedImage& out, std::string& error) {
  if (!SdlImage().why.empty()) {
    error = "cannot decode image: SDL_image cannot be loaded (" + SdlImage().why + ")";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* loaded = SdlImage().Load_RW(rw, 1);
  if (!loaded) {
    error = std::string("cannot decode image: ") + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
