#include "frame_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "affine2.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "mesh_builder.h"
#include "text/rich_text.h"
#include "text/text_layout.h"
#include "ui/text_style.h"
#include "ui/ui_walk.h"

namespace engine {

namespace {

// The object's local x-y plane mapped into world space.
Affine2 WorldAffine(const Transform& t) {
  Vec3 o = t.TransformPoint({0, 0, 0});
  Vec3 ex = t.TransformPoint({1, 0, 0}) - o;
  Vec3 ey = t.TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// The names from the root down to the object: "Main/StartCanvas/StartUI".
std::string ObjectPath(const GameObject& go) {
  std::string path = go.Name();
  for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

// Markup the parser refused: one error line per label, not one per frame.
void ReportRefusedMarkup(const GameObject& label, const std::string& refusal) {
  static std::set<std::weak_ptr<LifeToken>, std::owner_less<std::weak_ptr<LifeToken>>> reported;
  if (!reported.insert(label.Life()).second) return;
  Log::Error("text of '" + ObjectPath(label) + "': " + refusal);
}

ScreenBox EmptyBox() {
  return {1e30f, 1e30f, -1e30f, -1e30f};
}
bool IsEmpty(const ScreenBox& b) {
  return b[0] >= b[2] || b[1] >= b[3];
}
void Grow(ScreenBox& b, Vec2 p) {
  b[0] = std::min(b[0], p.x);
  b[1] = std::min(b[1], p.y);
  b[2] = std::max(b[2], p.x);
  b[3] = std::max(b[3], p.y);
}
ScreenBox Intersect(const ScreenBox& a, const ScreenBox& b) {
  return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
}

void GrowBy(ScreenBox& b, const DrawNode& node) {
  if (auto* m = std::get_if<DrawMesh>(&node.item)) {
    for (const DrawVertex& v : m->vertices) Grow(b, v.position);
  } else if (auto* c = std::get_if<DrawClip>(&node.item)) {
    ScreenBox inner = EmptyBox();
    for (const DrawNode& n : c->children) GrowBy(inner, n);
    inner = Intersect(inner, c->box);
    if (!IsEmpty(inner)) {
      Grow(b, {inner[0], inner[1]});
      Grow(b, {inner[2], inner[3]});
    }
  } else if (auto* l = std::get_if<DrawLayer>(&node.item)) {
    if (!IsEmpty(l->box)) {
      Grow(b, {l->box[0], l->box[1]});
      Grow(b, {l->box[2], l->box[3]});
    }
  }
}

// Two triangles over a shape's mask, corners on whole pixels so that each pixel takes one texel.
DrawMesh ShapeQuad(const ShapeMaskPlacement& p, Color32 color) {
  DrawMesh mesh;
  mesh.texture.kind = TextureRef::Kind::Shape;
  mesh.texture.mask = p.key;
  const float x0 = static_cast<float>(p.x), y0 = static_cast<float>(p.y);
  const float x1 = x0 + static_cast<float>(p.width), y1 = y0 + static_cast<float>(p.height);
  mesh.vertices = {{{x0, y0}, color, {0, 1}},
                   {{x1, y0}, color, {1, 1}},
                   {{x1, y1}, color, {1, 0}},
                   {{x0, y1}, color, {0, 0}}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// Draws a rectangle (min, size in local units, mapped to the screen by m) as the sprite would fill it.
void AddShape(const std::shared_ptr<Sprite>& sprite, Color32 color, Vec2 min, Vec2 size, const Affine2& m,
              const Image* fill, bool silhouette, std::vector<DrawNode>& out) {
  bool filled = fill && fill->type == Image::Type::Filled;
  if (sprite && !filled && m.AxisAligned()) {
    // A small upright shape is one quad over its cached coverage mask: its exact outline, where a feathered
    // fan would be a polygon of it with a ramp for its edge.
    Vec2 p0 = m.Apply(min), p1 = m.Apply(min + size);
    Vec2 lo{std::min(p0.x, p1.x), std::min(p0.y, p1.y)};
    Vec2 extent{std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    if (auto placed = ShapeMask::Place(sprite->shape, lo, extent)) {
      out.push_back({ShapeQuad(*placed, color)});
      return;
    }
  }
  float ppu = m.UniformScale();
  std::vector<Vec2> outline;
  bool smooth = false;
  TextureRef tex;
  if (!sprite) {
    outline = MeshBuilder::RectOutline(min, size);
  } else if (sprite->shape == Sprite::Shape::Circle) {
    outline = MeshBuilder::EllipseOutline(min, size, ppu);
    smooth = true;
  } else if (sprite->shape == Sprite::Shape::RoundedSquare) {
    outline = MeshBuilder::RoundedRectOutline(min, size, ppu);
    smooth = true;
  } else {
    if (sprite->width <= 0 || sprite->height <= 0) return;
    outline = MeshBuilder::RectOutline(min, size);
    tex.kind = TextureRef::Kind::Sprite;
    tex.sprite = sprite;
    tex.silhouette = silhouette;
  }
  bool closed = true;
  Vec2 center = min + size * 0.5f;
  std::vector<Vec2> chain = outline;
  if (fill && fill->type == Image::Type::Filled) {
    chain = MeshBuilder::Fill(outline, min, size, fill->fillMethod, fill->fillOrigin, fill->fillClockwise,
                              fill->fillAmount, closed, center);
  }
  if (chain.size() < 2) return;
  auto uvOf = [&](Vec2 p) {
    return Vec2{size.x != 0 ? (p.x - min.x) / size.x : 0, size.y != 0 ? 1 - (p.y - min.y) / size.y : 0};
  };
  std::vector<Vec2> screen, uvs;
  screen.reserve(chain.size());
  for (Vec2 p : chain) {
    screen.push_back(m.Apply(p));
    if (tex.kind == TextureRef::Kind::Sprite) uvs.push_back(uvOf(p));
  }
  out.push_back(
      {MeshBuilder::Fan(m.Apply(center), screen, closed, color, smooth ? 1.f : 0.f, tex, uvOf(center), uvs)});
}

}  // namespace

DrawList FrameBuilder::Build(const Scene& scene, int width, int height) {
  DrawList out;
  out.width = width;
  out.height = height;
  if (width <= 0 || height <= 0) return out;
  BuildWorld(scene, out);
  BuildUi(scene, out);
  return out;
}

void FrameBuilder::BuildWorld(const Scene& scene, DrawList& out) {
  Camera* cam = Camera::Main();
  if (!cam) return;
  out.clear = cam->backgroundColor;
  out.clear.a = 1;
  float ppu = cam->PixelsPerUnit();
  Vec3 c = cam->GetTransform().Position();
  Affine2 toScreen = Affine2::Translate({static_cast<float>(out.width) / 2.f - c.x * ppu,
                                         static_cast<float>(out.height) / 2.f - c.y * ppu}) *
                     Affine2::Scale(ppu, ppu);

  // Each item knows its kind, so that the drawing loop needs no cast.
  struct Item {
    int order;
    uint64_t creation;
    SpriteRenderer* sprite;
    LineRenderer* line;
    TextMesh* text;
  };
  std::vector<Item> items;
  for (auto* s : scene.FindObjectsOfType<SpriteRenderer>())
    items.push_back({s->sortingOrder, s->CreationIndex(), s, nullptr, nullptr});
  for (auto* l : scene.FindObjectsOfType<LineRenderer>())
    items.push_back({l->sortingOrder, l->CreationIndex(), nullptr, l, nullptr});
  for (auto* t : scene.FindObjectsOfType<TextMesh>())
    items.push_back({t->sortingOrder, t->CreationIndex(), nullptr, nullptr, t});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.creation < b.creation;
  });
  out.nodes.reserve(out.nodes.size() + items.size());

  for (const Item& item : items) {
    if (auto* s = item.sprite) {
      Affine2 m = toScreen * WorldAffine(s->GetTransform());
      Vec2 min{-s->size.x * 0.5f, -s->size.y * 0.5f};
      AddShape(s->sprite, MeshBuilder::ToColor32(s->color), min, s->size, m, nullptr, false, out.nodes);
    } else if (auto* l = item.line) {
      std::vector<Vec2> pts;
      pts.reserve(l->positions.size());
      for (const Vec3& p : l->positions) pts.push_back(toScreen.Apply(p.XY()));
      out.nodes.push_back({MeshBuilder::Polyline(pts, l->width * ppu, MeshBuilder::ToColor32(l->color))});
    } else if (auto* t = item.text) {
      if (!font_ || !font_->Available() || t->text.empty()) continue;
      Affine2 m = toScreen * WorldAffine(t->GetTransform());
      float f = m.UniformScale();
      if (!(f > 1e-6f)) continue;
      // characterSize is the line height: the font size follows from the font's proportions.
      float lineRatio = font_->LineHeight(100) / 100.f;
      float size = t->characterSize / (lineRatio > 0 ? lineRatio : 1.f);
      std::string refusal;
      auto spans = RichText::Parse(t->text, size, true, &refusal);
      if (!refusal.empty()) ReportRefusedMarkup(t->GetGameObject(), refusal);
      TextBlock block = TextLayout::Layout(spans, *font_, f, 0, 0, 0, t->anchor);
      for (const TextLine& line : block.lines) {
        for (const TextRun& run : line.runs) {
          float x0 = run.x / f, x1 = (run.x + run.width) / f;
          float y0 = -run.y / f, y1 = -(run.y + run.height) / f;
          TextureRef tex{TextureRef::Kind::Text, nullptr, false, run.text, run.pixelSize, {}};
          Color32 col = MeshBuilder::Multiply(t->color, run.color);
          std::vector<Vec2> quad{m.Apply({x0, y1}), m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1})};
          std::vector<Vec2> uv{{0, 1}, {0, 0}, {1, 0}, {1, 1}};
          out.nodes.push_back({MeshBuilder::Fan(m.Apply({(x0 + x1) / 2, (y0 + y1) / 2}), quad, true, col, 0,
                                                tex, {0.5f, 0.5f}, uv)});
        }
      }
    }
  }
}

namespace {

class UiBuilder : public UiWalk::Visitor {
 public:
  UiBuilder(FontMetrics* font, InputField* focused) : font_(font), focused_(focused) {
    stack_.emplace_back();
  }

  void OnGraphic(Graphic& g, const UiFrame& frame, const std::vector<MaskScope>& masks) override {
    if (Mask* mask = g.GetGameObject().GetComponent<Mask>(); mask && !mask->showMaskGraphic) {
      // The shape graphic of a hidden-graphic mask draws nothing itself.
      if (g.GetGameObject().GetComponent<Graphic>() == &g) return;
    }
    std::vector<DrawNode> nodes;
    Emit(g, frame, false, nodes);
    bool outside = UiWalk::Outside(g, masks);
    for (auto& n : nodes) stack_.back().items.emplace_back(outside, std::move(n));
  }

  void OnEnterMask(const MaskScope& scope) override {
    stack_.emplace_back();
    stack_.back().scope = scope;
  }

  void OnExitMask(const MaskScope&) override {
    Context ctx = std::move(stack_.back());
    stack_.pop_back();
    for (auto& n : Group(ctx)) stack_.back().items.emplace_back(false, std::move(n));
  }

  std::vector<DrawNode> Take() {
    std::vector<DrawNode> out;
    for (auto& [outside, n] : stack_.front().items) out.push_back(std::move(n));
    return out;
  }

 private:
  struct Context {
    std::optional<MaskScope> scope;
    std::vector<std::pair<bool, DrawNode>> items;
  };

  // Runs of content drawing inside (or outside) the mask become one clip or layer each.
  std::vector<DrawNode> Group(Context& ctx) {
    std::vector<DrawNode> out;
    const MaskScope& scope = *ctx.scope;
    std::vector<DrawMesh> shape;
    {
      std::vector<DrawNode> nodes;
      Emit(*scope.shape, scope.frame, true, nodes);
      for (auto& n : nodes) {
        if (auto* m = std::get_if<DrawMesh>(&n.item)) shape.push_back(std::move(*m));
      }
    }
    ScreenBox shapeBox = EmptyBox();
    for (const DrawMesh& m : shape) {
      for (const DrawVertex& v : m.vertices) Grow(shapeBox, v.position);
    }
    auto* image = dynamic_cast<Image*>(scope.shape);
    bool plainRect =
        image && !image->sprite && image->type == Image::Type::Simple && scope.frame.toScreen.AxisAligned();
    for (size_t i = 0; i < ctx.items.size();) {
      bool outside = ctx.items[i].first;
      std::vector<DrawNode> run;
      ScreenBox box = EmptyBox();
      for (; i < ctx.items.size() && ctx.items[i].first == outside; ++i) {
        GrowBy(box, ctx.items[i].second);
        run.push_back(std::move(ctx.items[i].second));
      }
      if (!outside) box = Intersect(box, shapeBox);
      if (IsEmpty(box)) continue;
      if (!outside && plainRect) {
        out.push_back({DrawClip{scope.frame.ScreenBounds(), std::move(run)}});
      } else {
        DrawLayer layer;
        layer.shape = shape;
        layer.outside = outside;
        layer.box = box;
        layer.children = std::move(run);
        out.push_back({std::move(layer)});
      }
    }
    return out;
  }

  void Emit(Graphic& g, const UiFrame& frame, bool shapeOnly, std::vector<DrawNode>& out) {
    Color tint = shapeOnly ? Color::White() : g.color;
    if (auto* image = dynamic_cast<Image*>(&g)) {
      AddShape(image->sprite, MeshBuilder::ToColor32(tint), frame.min, frame.size, frame.toScreen, image,
               shapeOnly, out);
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
      EmitText(*text, tint, frame, shapeOnly, out);
    }
  }

  void EmitText(Text& t, Color tint, const UiFrame& frame, bool shapeOnly, std::vector<DrawNode>& out) {
    if (!font_ || !font_->Available()) return;
    float f = frame.toScreen.UniformScale();
    if (!(f > 1e-6f)) return;
    bool caret = !shapeOnly && focused_ && focused_->textComponent.Get() == &t && CaretOn();
    float boxW = std::fabs(frame.size.x) * f, boxH = std::fabs(frame.size.y) * f;
    FittedText fitted = TextLayout::Fit(TextStyleOf(t), *font_, f, boxW, boxH);
    if (!fitted.refusal.empty()) ReportRefusedMarkup(t.GetGameObject(), fitted.refusal);
    TextBlock block = std::move(fitted.block);
    if (block.lines.empty()) {
      if (!caret) return;
      // An empty field still shows where typing goes.
      std::vector<TextSpan> empty{{"", static_cast<float>(std::max(t.fontSize, 1)), Color::White(), false}};
      block = TextLayout::Layout(empty, *font_, f, 0, boxW, boxH, t.alignment);
    }
    Vec2 topLeft{frame.min.x, frame.Max().y};
    const Affine2& m = frame.toScreen;
    auto quad = [&](float x0, float y0, float x1, float y1, Color32 col, const TextureRef& tex) {
      // Pixel offsets from the box's top left into local units.
      Vec2 a = topLeft + Vec2{x0 / f, -y0 / f}, b = topLeft + Vec2{x1 / f, -y1 / f};
      std::vector<Vec2> pts{m.Apply({a.x, b.y}), m.Apply(a), m.Apply({b.x, a.y}), m.Apply(b)};
      std::vector<Vec2> uv{{0, 1}, {0, 0}, {1, 0}, {1, 1}};
      out.push_back({MeshBuilder::Fan(m.Apply((a + b) * 0.5f), pts, true, col, 0, tex, {0.5f, 0.5f}, uv)});
    };
    for (const TextLine& line : block.lines) {
      for (const TextRun& run : line.runs) {
        if (run.text.empty()) continue;
        TextureRef tex{TextureRef::Kind::Text, nullptr, false, run.text, run.pixelSize, {}};
        quad(run.x, run.y, run.x + run.width, run.y + run.height, MeshBuilder::Multiply(tint, run.color),
             tex);
      }
    }
    if (caret) {
      float w = std::max(2.f, block.caretHeight * 0.06f);
      quad(block.caretX, block.caretTop, block.caretX + w, block.caretTop + block.caretHeight,
           MeshBuilder::ToColor32(tint), {});
    }
  }

  static bool CaretOn() {
    double t = Engine::Exists() ? Engine::Current().TimeSinceStart() : 0;
    return std::fmod(t, 1.0) < 0.5;
  }

  FontMetrics* font_;
  InputField* focused_;
  std::vector<Context> stack_;
};

}  // namespace

void FrameBuilder::BuildUi(const Scene& scene, DrawList& out) {
  InputField* focused = nullptr;
  if (Engine::Exists()) {
    if (auto* es = Engine::Current().FindService<EventSystem>()) focused = es->Focused();
  }
  UiBuilder builder(font_, focused);
  UiWalk::Walk(scene, out.width, out.height, builder);
  for (auto& n : builder.Take()) out.nodes.push_back(std::move(n));
}

}  // namespace engine
