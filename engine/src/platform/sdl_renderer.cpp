#include "sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "render/mesh_builder.h"

namespace engine {

namespace {
// Text textures unused this many frames are dropped.
constexpr uint64_t kTextKeepFrames = 120;

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

bool IsEmpty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), shapes_(renderer) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
  // This list holds pooled and lent targets alike, so the free list needs no pass of its own. The
  // SDL_Renderer is not destroyed here; it belongs to whoever passed it in, and must still exist
  // at this point.
  for (SDL_Texture* t : allTargets_) SDL_DestroyTexture(t);
  for (auto& [p, e] : sprites_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.silhouette) SDL_DestroyTexture(e.silhouette);
  }
  for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
}

void SdlRenderer::Draw(const DrawList& list, SdlFont* font) {
  ++frame_;
  font_ = font;
  if (list.width != width_ || list.height != height_) {
    // Layer targets match the screen.
    for (SDL_Texture* t : allTargets_) SDL_DestroyTexture(t);
    allTargets_.clear();
    freeTargets_.clear();
    width_ = list.width;
    height_ = list.height;
  }
  clips_.assign(1, SDL_Rect{0, 0, width_, height_});
  Bind(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  Color32 c = MeshBuilder::ToColor32(list.clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  DrawNodes(list.nodes, nullptr, Pass::Color);
  Flush();
  computed_.clear();
  scopes_.clear();
  Bind(nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (frame_ % 60 == 0) Sweep();
}

void SdlRenderer::Bind(SDL_Texture* target) {
  Flush();
  SDL_SetRenderTarget(renderer_, target);
  SDL_Rect clip = CurrentClip();
  SDL_RenderSetClipRect(renderer_, &clip);
}

SDL_Rect SdlRenderer::CurrentClip() const {
  return clips_.empty() ? SDL_Rect{0, 0, width_, height_} : clips_.back();
}

SDL_Rect SdlRenderer::ToSdl(const ScreenBox& box) const {
  // Whole pixels covering the box, y flipped to rows from the top, within the screen.
  auto bounded = [](float v) { return std::isnan(v) ? 0.f : std::clamp(v, -1e6f, 1e6f); };
  // NaN has become 0 and large values are cut to a million either way, which keeps the conversion
  // to int defined.
  auto lo = [&](float v) { return static_cast<int>(std::floor(bounded(v))); };
  auto hi = [&](float v) { return static_cast<int>(std::ceil(bounded(v))); };
  int x0 = lo(box[0]), x1 = hi(box[2]);
  // On a screen 100 high, a box from (10.2, 20.5) to (30.7, 40.1) spans columns 10 to 31 and rows
  // 100 - 41 = 59 to 100 - 20 = 80, giving {10, 59, 21, 21}.
  int top = height_ - hi(box[3]), bottom = height_ - lo(box[1]);
  SDL_Rect r{x0, top, x1 - x0, bottom - top};
  return Intersect(r, SDL_Rect{0, 0, width_, height_});
}

void SdlRenderer::DrawNodes(const std::vector<DrawNode>& nodes, SDL_Texture* target, Pass pass) {
  for (const DrawNode& node : nodes) {
    if (auto* mesh = std::get_if<engine::DrawMesh>(&node.item)) {
      DrawMesh(*mesh, pass);
    } else if (auto* clip = std::get_if<DrawClip>(&node.item)) {
      SDL_Rect r = Intersect(CurrentClip(), ToSdl(clip->box));
      if (IsEmpty(r)) continue;
      Flush();
      clips_.push_back(r);
      SDL_RenderSetClipRect(renderer_, &r);
      DrawNodes(clip->children, target, pass);
      Flush();
      clips_.pop_back();
      SDL_Rect back = CurrentClip();
      SDL_RenderSetClipRect(renderer_, &back);
    } else if (auto* layer = std::get_if<DrawLayer>(&node.item)) {
      auto it = computed_.find(layer);
      if (it == computed_.end()) {
        Computed c = Compute(*layer);
        Bind(target);
        if (!c.keep) continue;
        it = computed_.emplace(layer, c).first;
        if (!scopes_.empty()) scopes_.back().push_back(layer);
      }
      Flush();
      Composite(it->second, target, pass);
      // On the screen a layer is used once; inside another layer, until that one is done.
      if (scopes_.empty()) ReleaseComputed(layer);
    }
  }
}

void SdlRenderer::DrawMesh(const engine::DrawMesh& mesh, Pass pass) {
  if (mesh.vertices.empty() || mesh.indices.empty()) return;
  const float h = static_cast<float>(height_);
  // Wholly outside the clip (a screen parked off the edge) draws nothing and needs no texture.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const DrawVertex& v : mesh.vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, h - v.position.y);
    y1 = std::max(y1, h - v.position.y);
  }
  const SDL_Rect clip = CurrentClip();
  if (!(x1 > static_cast<float>(clip.x) && x0 < static_cast<float>(clip.x + clip.w) &&
        y1 > static_cast<float>(clip.y) && y0 < static_cast<float>(clip.y + clip.h))) {
    return;
  }
  SDL_Texture* tex = nullptr;
  SdlShapeAtlas::Cell cell{};
  if (mesh.texture.kind == TextureRef::Kind::Sprite) {
    tex = SpriteTexture(mesh.texture);
    if (!tex) return;
  } else if (mesh.texture.kind == TextureRef::Kind::Text) {
    tex = TextTexture(mesh.texture);
    if (!tex) return;
  } else if (mesh.texture.kind == TextureRef::Kind::Shape) {
    tex = ShapeTexture(mesh.texture, ShapeTint(mesh, pass), cell);
    if (!tex) {
      DrawShapeAsGeometry(mesh, pass);
      return;
    }
    // A shape too faint to leave any texel draws nothing.
    if (cell.used.w <= 0 || cell.used.h <= 0) return;
  }
  const bool quad = mesh.vertices.size() == 4 && mesh.indices == std::vector<int>{0, 1, 2, 0, 2, 3};
  if (software_ && quad && mesh.texture.kind == TextureRef::Kind::Sprite) {
    // The software renderer's copy of a scaled rectangle filters half a texel off; an image is drawn as
    // the four triangles about its centre instead, which sample each texel where it lies.
    engine::DrawMesh fan;
    fan.texture = mesh.texture;
    DrawVertex centre{{}, mesh.vertices[0].color, {}};
    for (const DrawVertex& v : mesh.vertices) {
      centre.position += v.position * 0.25f;
      centre.uv += v.uv * 0.25f;
    }
    fan.vertices.push_back(centre);
    fan.vertices.insert(fan.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    fan.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    DrawMesh(fan, pass);
    return;
  }
  if (tex != batchTexture_) Flush();
  batchTexture_ = tex;
  const int base = static_cast<int>(batchVertices_.size());
  const bool shape = mesh.texture.kind == TextureRef::Kind::Shape;
  // The software renderer copies a rectangle of two triangles as one block, exactly, when the shared
  // diagonal runs from its top left corner; drawn as triangles, or from another corner, a texture there
  // comes out stretched by one texel. A quad therefore starts at its top left corner.
  size_t first = 0;
  if (software_ && quad) {
    float best = 1e30f;
    for (size_t i = 0; i < 4; ++i) {
      const float corner = mesh.vertices[i].position.x + (h - mesh.vertices[i].position.y);
      if (corner < best) best = corner, first = i;
    }
  }
  for (size_t n = 0; n < mesh.vertices.size(); ++n) {
    const DrawVertex& v = mesh.vertices[(first + n) % mesh.vertices.size()];
    SDL_Color col{v.color.r, v.color.g, v.color.b, v.color.a};
    // The coverage pass draws black with the same alpha: it darkens what it covers.
    if (pass == Pass::Coverage) col.r = col.g = col.b = 0;
    // A mask kept in its colour is drawn untinted.
    if (shape && software_) col = {255, 255, 255, 255};
    SDL_FPoint uv{v.uv.x, v.uv.y};
    SDL_FPoint at{v.position.x, h - v.position.y};
    if (shape) {
      // The quad shrinks to the texels of its cell that hold anything: the same pixels, fewer to blend.
      const SDL_Rect& r = cell.used;
      at = {x0 + static_cast<float>(r.x - cell.rect.x) + v.uv.x * static_cast<float>(r.w),
            y0 + static_cast<float>(r.y - cell.rect.y) + v.uv.y * static_cast<float>(r.h)};
      uv = {(static_cast<float>(r.x) + v.uv.x * static_cast<float>(r.w)) / SdlShapeAtlas::kSize,
            (static_cast<float>(r.y) + v.uv.y * static_cast<float>(r.h)) / SdlShapeAtlas::kSize};
    }
    // The software renderer cuts corners to whole pixels toward zero; rounded first, they land on the
    // nearest pixel corner, so that it fills the pixels whose centres the shape covers, as other renderers
    // do, instead of shifting everything by up to a pixel up and left.
    if (software_) at = {std::round(at.x), std::round(at.y)};
    batchVertices_.push_back(SDL_Vertex{at, col, uv});
  }
  for (int i : mesh.indices) batchIndices_.push_back(base + i);
}

void SdlRenderer::Flush() {
  if (!batchIndices_.empty()) {
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                       static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                       static_cast<int>(batchIndices_.size()));
  }
  batchVertices_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
}

// The colour a shape's mask is kept in: its own with the software renderer, else white, tinted as it is
// drawn.
Color32 SdlRenderer::ShapeTint(const engine::DrawMesh& mesh, Pass pass) const {
  if (!software_ || mesh.vertices.empty()) return {255, 255, 255, 255};
  Color32 c = mesh.vertices.front().color;
  if (pass == Pass::Coverage) c.r = c.g = c.b = 0;
  return c;
}

SDL_Texture* SdlRenderer::ShapeTexture(const TextureRef& ref, Color32 tint, SdlShapeAtlas::Cell& cell) {
  const SdlShapeAtlas::Cell* found = shapes_.Find(ref.mask, tint);
  if (!found) {
    // Adding may empty a full atlas: what is gathered so far must reach the screen first.
    Flush();
    found = shapes_.Add(ref.mask, tint);
    if (!found) return nullptr;
  }
  cell = *found;
  return shapes_.Texture();
}

// Without a shape texture the shape is drawn as the feathered fan it stands for.
void SdlRenderer::DrawShapeAsGeometry(const engine::DrawMesh& mesh, Pass pass) {
  const ShapeMaskKey& k = mesh.texture.mask;
  Vec2 min = mesh.vertices[0].position + k.Offset();
  Vec2 size = k.Size();
  std::vector<Vec2> outline = k.shape == Sprite::Shape::Circle
                                  ? MeshBuilder::EllipseOutline(min, size, 1.f)
                                  : MeshBuilder::RoundedRectOutline(min, size, 1.f);
  DrawMesh(MeshBuilder::Fan(min + size * 0.5f, outline, true, mesh.vertices[0].color, 1.f), pass);
}

// A layer as two textures over its region: keep = 1 - a w and add = c a w, where a and c are the coverage and
// colour of its content and w the weight of the mask (its shape's coverage, or one minus it for outside).
// Drawing below it then becomes dst * keep + add: the usual "over" with the content cut by the mask.
SdlRenderer::Computed SdlRenderer::Compute(const DrawLayer& layer) {
  Computed c;
  c.region = Intersect(CurrentClip(), ToSdl(layer.box));
  if (IsEmpty(c.region)) return c;
  SDL_Texture* color = Acquire();
  SDL_Texture* cover = Acquire();
  SDL_Texture* shape = Acquire();
  SDL_Texture* shapeInv = Acquire();
  if (!color || !cover || !shape || !shapeInv) {
    for (SDL_Texture* t : {color, cover, shape, shapeInv}) Release(t);
    return c;
  }
  scopes_.emplace_back();
  clips_.push_back(c.region);

  // The content premultiplied over black, and its remaining transparency over white.
  Bind(color);
  Fill(c.region, 0);
  DrawNodes(layer.children, color, Pass::Color);
  Bind(cover);
  Fill(c.region, 255);
  DrawNodes(layer.children, cover, Pass::Coverage);

  // The mask's coverage m (white shape over black) and 1 - m (black shape over white).
  Bind(shape);
  Fill(c.region, 0);
  for (const auto& m : layer.shape) DrawMesh(m, Pass::Color);
  Flush();
  Bind(shapeInv);
  Fill(c.region, 255);
  for (const auto& m : layer.shape) DrawMesh(m, Pass::Coverage);
  Flush();
  SDL_Texture* weight = layer.outside ? shapeInv : shape;
  SDL_Texture* weightInv = layer.outside ? shape : shapeInv;

  Bind(color);
  SDL_SetTextureBlendMode(weight, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(renderer_, weight, &c.region, &c.region);
  Bind(cover);
  SDL_RenderCopy(renderer_, weight, &c.region, &c.region);
  SDL_SetTextureBlendMode(weightInv, SDL_BLENDMODE_ADD);
  SDL_RenderCopy(renderer_, weightInv, &c.region, &c.region);

  clips_.pop_back();
  for (const DrawLayer* inner : scopes_.back()) ReleaseComputed(inner);
  scopes_.pop_back();
  Release(shape);
  Release(shapeInv);
  c.keep = cover;
  c.add = color;
  return c;
}

void SdlRenderer::Composite(const Computed& c, SDL_Texture*, Pass pass) {
  SDL_Rect dst = Intersect(c.region, CurrentClip());
  if (IsEmpty(dst)) return;
  SDL_SetTextureBlendMode(c.keep, SDL_BLENDMODE_MOD);
  // Targets are as large as the screen, so the same rectangle serves as source and destination and
  // no pixel is scaled or shifted.
  SDL_RenderCopy(renderer_, c.keep, &dst, &dst);
  // Coverage only darkens: the colour pass adds the content itself.
  if (pass == Pass::Color) {
    SDL_SetTextureBlendMode(c.add, SDL_BLENDMODE_ADD);
    SDL_RenderCopy(renderer_, c.add, &dst, &dst);
  }
}

void SdlRenderer::Fill(const SDL_Rect& r, uint8_t v) {
  Flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, v, v, v, 255);
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderer::Acquire() {
  if (!freeTargets_.empty()) {
    SDL_Texture* t = freeTargets_.back();
    freeTargets_.pop_back();
    return t;
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!t) {
    if (!reportedTargets_) {
      Log::Error(std::string("renderer: no render target for masks (") + SDL_GetError() +
                 "); masked content is not drawn");
      reportedTargets_ = true;
    }
    return nullptr;
  }
  allTargets_.push_back(t);
  return t;
}

void SdlRenderer::Release(SDL_Texture* t) {
  // A target must be released once per Acquire; a second entry in the list would lend the same
  // texture to two users.
  if (t) freeTargets_.push_back(t);
}

void SdlRenderer::ReleaseComputed(const DrawLayer* layer) {
  auto it = computed_.find(layer);
  if (it == computed_.end()) return;
  Release(it->second.keep);
  Release(it->second.add);
  computed_.erase(it);
}

SDL_Texture* SdlRenderer::SpriteTexture(const TextureRef& ref) {
  const Sprite* key = ref.sprite.get();
  if (!key) return nullptr;
  auto it = sprites_.find(key);
  if (it != sprites_.end() && it->second.owner.lock().get() != key) {
    // The address was reused by another sprite.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    if (it->second.silhouette) SDL_DestroyTexture(it->second.silhouette);
    sprites_.erase(it);
    it = sprites_.end();
  }
  if (it == sprites_.end()) it = sprites_.emplace(key, SpriteEntry{ref.sprite}).first;
  SpriteEntry& e = it->second;
  // Both variants share one entry and one failed flag. The slot is a reference into the map, so
  // assigning it below is what fills the cache.
  SDL_Texture*& slot = ref.silhouette ? e.silhouette : e.texture;
  if (slot || e.failed) return slot;
  const Sprite& s = *ref.sprite;
  if (s.width <= 0 || s.height <= 0 || s.rgba.size() < static_cast<size_t>(s.width) * s.height * 4) {
    e.failed = true;
    return nullptr;
  }
  std::vector<uint8_t> pixels;
  const uint8_t* data = s.rgba.data();
  if (ref.silhouette) {
    pixels = s.rgba;
    // White with the original alpha keeps the sprite's outline and lets the vertex colour alone
    // decide the hue.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    data = pixels.data();
  }
  slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s.width, s.height);
  if (!slot) {
    Log::Error("renderer: cannot make a texture of " + std::to_string(s.width) + " x " +
               std::to_string(s.height) + " for '" + s.Address() + "': " + SDL_GetError());
    e.failed = true;
    return nullptr;
  }
  SDL_UpdateTexture(slot, nullptr, data, s.width * 4);
  SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(slot, SDL_ScaleModeLinear);
  return slot;
}

SDL_Texture* SdlRenderer::TextTexture(const TextureRef& ref) {
  if (!font_ || ref.text.empty()) return nullptr;
  // The separator keeps the digits of the size from running into a text that itself begins with
  // digits.
  std::string key = std::to_string(ref.pixelSize) + '\x1f' + ref.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    SDL_Surface* surface = font_->Render(ref.text, ref.pixelSize);
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (tex) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    // A failed run is remembered too, so it is not tried every frame.
    it = texts_.emplace(key, TextEntry{tex, frame_}).first;
  }
  // Failed runs are refreshed as well, so one that is drawn every frame is not tried again until
  // it has gone unused long enough to be swept.
  it->second.lastUsed = frame_;
  return it->second.texture;
}

void SdlRenderer::Sweep() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.silhouette) SDL_DestroyTexture(it->second.silhouette);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last used in frame 100 survives the sweep at frame 220, as 120 is not more than 120,
    // and goes at frame 240. The unsigned difference cannot wrap, because lastUsed is never later
    // than frame_.
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

bool SdlRenderer::ReadPixels(Picture& out) {
  Flush();
  SDL_SetRenderTarget(renderer_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    Log::Error(std::string("renderer: cannot read the frame back: ") + SDL_GetError());
    out = {};
    return false;
  }
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace engine
