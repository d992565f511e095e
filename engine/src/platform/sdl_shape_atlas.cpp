#include "sdl_shape_atlas.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"

namespace engine {

namespace {
// Coverage kept for this many masks at most; beyond it the store starts again.
constexpr size_t kMaxCoverages = 4096;
}  // namespace

SdlShapeAtlas::~SdlShapeAtlas() {
  if (texture_) SDL_DestroyTexture(texture_);
}

const SdlShapeAtlas::Cell* SdlShapeAtlas::Find(const ShapeMaskKey& key, Color32 tint) const {
  auto it = cells_.find({key, tint});
  return it == cells_.end() ? nullptr : &it->second;
}

const std::vector<uint8_t>& SdlShapeAtlas::Coverage(const ShapeMaskKey& key) {
  auto it = coverage_.find(key);
  if (it != coverage_.end()) return it->second;
  if (coverage_.size() >= kMaxCoverages) coverage_.clear();
  return coverage_.emplace(key, ShapeMask::Rasterise(key)).first->second;
}

const SdlShapeAtlas::Cell* SdlShapeAtlas::Add(const ShapeMaskKey& key, Color32 tint) {
  if (failed_) return nullptr;
  if (!texture_) {
    // The window's own pixel order, which SDL's software blitter copies fastest.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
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
  const std::vector<uint8_t>& coverage = Coverage(key);
  const uint32_t rgb = static_cast<uint32_t>(tint.r) << 16 | static_cast<uint32_t>(tint.g) << 8 | tint.b;
  pixels_.resize(coverage.size());
  // The texels that hold anything: only they need drawing.
  int left = w, right = -1, top = h, bottom = -1;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const size_t at = static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i);
      const uint32_t a = (static_cast<uint32_t>(coverage[at]) * tint.a + 127) / 255;
      pixels_[at] = a << 24 | rgb;
      if (a == 0) continue;
      left = std::min(left, i);
      right = std::max(right, i);
      top = std::min(top, j);
      bottom = std::max(bottom, j);
    }
  }
  if (SDL_UpdateTexture(texture_, &cell, pixels_.data(), w * 4) != 0) {
    Log::Error(std::string("renderer: cannot fill the shape texture (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Rect used{cell.x, cell.y, 0, 0};
  if (right >= 0) used = {cell.x + left, cell.y + top, right - left + 1, bottom - top + 1};
  return &(cells_[{key, tint}] = {cell, used});
}

}  // namespace engine
