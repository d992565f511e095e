#include "sdl_shape_atlas.h"

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine {

SdlShapeAtlas::~SdlShapeAtlas() {
  if (texture_) SDL_DestroyTexture(texture_);
}

const SDL_Rect* SdlShapeAtlas::Find(const ShapeMaskKey& key) const {
  auto it = cells_.find(key);
  return it == cells_.end() ? nullptr : &it->second;
}

const SDL_Rect* SdlShapeAtlas::Add(const ShapeMaskKey& key) {
  if (failed_) return nullptr;
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (!texture_) {
      Log::Error(std::string("renderer: no texture for shapes (") + SDL_GetError() +
                 "); shapes are drawn as geometry");
      failed_ = true;
      return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    // Each screen pixel takes exactly one texel.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  int w = 0, h = 0;
  ShapeMask::Extent(key, w, h);
  if (w > kSize || h > kSize) return nullptr;
  if (x_ + w > kSize) {
    x_ = 0;
    y_ += rowHeight_;
    rowHeight_ = 0;
  }
  if (y_ + h > kSize) {
    cells_.clear();
    x_ = y_ = rowHeight_ = 0;
  }
  SDL_Rect cell{x_, y_, w, h};
  x_ += w;
  rowHeight_ = std::max(rowHeight_, h);
  std::vector<uint8_t> coverage = ShapeMask::Rasterise(key);
  std::vector<uint8_t> rgba(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  if (SDL_UpdateTexture(texture_, &cell, rgba.data(), w * 4) != 0) {
    Log::Error(std::string("renderer: cannot fill the shape texture (") + SDL_GetError() + ")");
    return nullptr;
  }
  return &(cells_[key] = cell);
}

}  // namespace engine
