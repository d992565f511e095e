// Draws a draw list with an SDL_Renderer (the window's, or the software renderer on a surface): textures for
// sprites and text runs, clips, and mask layers composed with the stock blend modes only (blend, modulate,
// add), so that masks and cut-outs look the same in headless software rendering and in a window. Meshes in a
// row that share a texture (or have none) go out as one draw call; meshes wholly outside the clip are left
// out. With SDL's software renderer corners are rounded to whole pixels and shape masks are kept in their
// colours.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/screenshot.h"
#include "render/draw_list.h"
#include "sdl_font.h"
#include "sdl_shape_atlas.h"

namespace engine {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Draws the frame into the renderer's default target; font may be nullptr (text is left out).
  void Draw(const DrawList& list, SdlFont* font);
  /// The default target's pixels, opaque.
  bool ReadPixels(Picture& out);

 private:
  enum class Pass { Color, Coverage };
  struct Computed {
    SDL_Texture* keep = nullptr;  // 1 - coverage x weight, to modulate what lies below
    SDL_Texture* add = nullptr;   // colour x weight, premultiplied, to add
    SDL_Rect region{};
  };
  struct SpriteEntry {
    std::weak_ptr<const Sprite> owner;
    SDL_Texture* texture = nullptr;
    SDL_Texture* silhouette = nullptr;
    bool failed = false;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };

  void DrawNodes(const std::vector<DrawNode>& nodes, SDL_Texture* target, Pass pass);
  void DrawMesh(const DrawMesh& mesh, Pass pass);
  /// Sends the meshes gathered so far; every change of target, clip or blending comes after it.
  void Flush();
  Color32 ShapeTint(const engine::DrawMesh& mesh, Pass pass) const;
  SDL_Texture* ShapeTexture(const TextureRef& ref, Color32 tint, SdlShapeAtlas::Cell& cell);
  void DrawShapeAsGeometry(const engine::DrawMesh& mesh, Pass pass);
  Computed Compute(const DrawLayer& layer);
  void Composite(const Computed& c, SDL_Texture* target, Pass pass);
  void Bind(SDL_Texture* target);
  SDL_Rect CurrentClip() const;
  SDL_Rect ToSdl(const ScreenBox& box) const;
  SDL_Texture* Acquire();
  void Release(SDL_Texture* t);
  void ReleaseComputed(const DrawLayer* layer);
  void Fill(const SDL_Rect& r, uint8_t v);
  SDL_Texture* SpriteTexture(const TextureRef& ref);
  SDL_Texture* TextTexture(const TextureRef& ref);
  void Sweep();

  SDL_Renderer* renderer_;
  // SDL's own software renderer: it cuts corners to whole pixels and blends untinted textures fastest.
  bool software_ = false;
  SdlFont* font_ = nullptr;
  int width_ = 0, height_ = 0;
  uint64_t frame_ = 0;
  std::vector<SDL_Rect> clips_;
  std::vector<SDL_Texture*> freeTargets_;
  std::vector<SDL_Texture*> allTargets_;
  std::unordered_map<const DrawLayer*, Computed> computed_;
  std::vector<std::vector<const DrawLayer*>> scopes_;
  std::unordered_map<const Sprite*, SpriteEntry> sprites_;
  std::unordered_map<std::string, TextEntry> texts_;
  SdlShapeAtlas shapes_;
  // The draw call being gathered: its texture and its triangles.
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  bool reportedTargets_ = false;
};

}  // namespace engine
