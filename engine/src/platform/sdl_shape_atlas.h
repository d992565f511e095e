// One texture holding the coverage masks of the small built-in shapes drawn this run, so that every such
// shape is one quad and all of them together one draw call.
#pragma once

#include <SDL.h>

#include <unordered_map>

#include "render/shape_mask.h"

namespace engine {

class SdlShapeAtlas {
 public:
  explicit SdlShapeAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlShapeAtlas();
  SdlShapeAtlas(const SdlShapeAtlas&) = delete;
  SdlShapeAtlas& operator=(const SdlShapeAtlas&) = delete;

  /// The atlas's side in pixels.
  static constexpr int kSize = 1024;

  /// Where the mask lies in the atlas, or nullptr when it is not there yet.
  const SDL_Rect* Find(const ShapeMaskKey& key) const;
  /// Draws the mask into the atlas and returns its place; when the atlas is full it is emptied first, so
  /// every earlier place is lost. Nullptr after one error line when no texture can be made.
  const SDL_Rect* Add(const ShapeMaskKey& key);
  SDL_Texture* Texture() const { return texture_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  bool failed_ = false;
  std::unordered_map<ShapeMaskKey, SDL_Rect, ShapeMaskKeyHash> cells_;
  // Shelf packing: cells fill rows left to right; a row is as tall as its tallest cell.
  int x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace engine
