// SDL_image's functions, from the library opened when an image is first read or written.
#pragma once

#include <SDL_image.h>

#include <string>

namespace engine {

struct SdlImageFunctions {
  decltype(&IMG_Load_RW) Load_RW = nullptr;
  decltype(&IMG_SavePNG) SavePNG = nullptr;
  std::string why;  // why they are not there; empty when they all are
};

/// The functions, opened on the first call from any thread.
const SdlImageFunctions& SdlImage();

}  // namespace engine
