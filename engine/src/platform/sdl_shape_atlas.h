// One texture holding the coverage masks of the small built-in shapes drawn this run, so that every such
// shape is one quad and all of them together one draw call. A mask may be kept in a colour of its own: SDL's
// software renderer blends an untinted texture several times faster than a tinted one.
#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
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

  /// A mask's place in the atlas, and the part of it that holds anything (empty when nothing does).
  struct Cell {
    SDL_Rect rect;
    SDL_Rect used;
  };
  /// Where the mask in the colour lies in the atlas, or nullptr when it is not there yet.
  const Cell* Find(const ShapeMaskKey& key, Color32 tint) const;
  /// Draws the mask in the colour (its coverage times the colour's alpha) into the atlas and returns its
  /// place; when the atlas is full it is emptied first, so every earlier place is lost. Nullptr after one
  /// error line when no texture can be made.
  const Cell* Add(const ShapeMaskKey& key, Color32 tint);
  SDL_Texture* Texture() const { return texture_; }

 private:
  struct CellKey {
    ShapeMaskKey mask;
    Color32 tint;
    bool operator==(const CellKey&) const = default;
  };
  struct CellKeyHash {
    size_t operator()(const CellKey& k) const { return ShapeMaskKeyHash{}(k.mask) * 31u ^ k.tint.Packed(); }
  };
  // The coverage of a mask, computed once whatever colours it is drawn in.
  const std::vector<uint8_t>& Coverage(const ShapeMaskKey& key);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  bool failed_ = false;
  std::unordered_map<CellKey, Cell, CellKeyHash> cells_;
  std::unordered_map<ShapeMaskKey, std::vector<uint8_t>, ShapeMaskKeyHash> coverage_;
  std::vector<uint32_t> pixels_;
  // Shelf packing: cells fill rows left to right; a row is as tall as its tallest cell.
  int x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace engine
