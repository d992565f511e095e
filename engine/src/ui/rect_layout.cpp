#include "rect_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/scratch.h"
#include "engine/loop/time.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

ListLayout* LayoutOf(const GameObject& object) {
  return object.GetComponent<ListLayout>();
}

// A list whose own length along its stacking direction is its children's total: it fits that length, unless
// its anchors stretch it along that direction.
bool FitsLength(const GameObject& object, const RectTransform& rt) {
  ListLayout* list = LayoutOf(object);
  if (!list || !list->fitHeight) return false;
  return list->horizontal ? rt.anchorMin.x == rt.anchorMax.x : rt.anchorMin.y == rt.anchorMax.y;
}

// Local placement of the child's rectangle: rotation and scale about the pivot.
Affine2 Placement(const Transform& t, Vec2 pivotPosition) {
  Vec3 s = t.LocalScale();
  return Affine2::Translate(pivotPosition) * Affine2::Rotate(t.LocalEulerAngles().z) *
         Affine2::Scale(s.x, s.y);
}

}  // namespace

std::array<Vec2, 4> UiFrame::ScreenCorners() const {
  Vec2 mx = Max();
  return {toScreen.Apply(min), toScreen.Apply({min.x, mx.y}), toScreen.Apply(mx),
          toScreen.Apply({mx.x, min.y})};
}

bool UiFrame::Contains(Vec2 screenPoint) const {
  if (!toScreen.Invertible()) return false;
  Vec2 p = toScreen.Inverse().Apply(screenPoint);
  Vec2 mx = Max();
  return p.x >= std::min(min.x, mx.x) && p.x <= std::max(min.x, mx.x) && p.y >= std::min(min.y, mx.y) &&
         p.y <= std::max(min.y, mx.y);
}

std::array<float, 4> UiFrame::ScreenBounds() const {
  auto c = ScreenCorners();
  std::array<float, 4> b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    b[0] = std::min(b[0], p.x);
    b[1] = std::min(b[1], p.y);
    b[2] = std::max(b[2], p.x);
    b[3] = std::max(b[3], p.y);
  }
  return b;
}

Canvas* RectLayout::RootCanvas(const GameObject& object) {
  Canvas* root = nullptr;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

UiFrame RectLayout::CanvasFrame(const Canvas& canvas, int screenWidth, int screenHeight) {
  float s = Canvas::ScaleFor(canvas.referenceResolution, screenWidth, screenHeight);
  UiFrame f;
  f.toScreen = Affine2::Scale(s, s);
  f.min = {0, 0};
  f.size = {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
  return f;
}

float RectLayout::PreferredHeight(const GameObject& object) {
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return 0;
  if (ListLayout* list = LayoutOf(object); list && list->fitHeight && !list->horizontal)
    return ListContentHeight(*list);
  return std::max(rt->sizeDelta.y, 0.f);
}

float RectLayout::PreferredWidth(const GameObject& object) {
  auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return 0;
  if (ListLayout* list = LayoutOf(object); list && list->fitHeight && list->horizontal)
    return ListContentHeight(*list);
  return std::max(rt->sizeDelta.x, 0.f);
}

float RectLayout::ListContentHeight(const ListLayout& layout) {
  const Transform& t = layout.GetTransform();
  float total =
      layout.horizontal ? layout.paddingLeft + layout.paddingRight : layout.paddingTop + layout.paddingBottom;
  int shown = 0;
  for (const Transform* child : t.Children()) {
    const GameObject& go = child->GetGameObject();
    if (!go.ActiveSelf() || !go.GetComponent<RectTransform>()) continue;
    total += layout.horizontal ? PreferredWidth(go) : PreferredHeight(go);
    ++shown;
  }
  if (shown > 1) total += layout.spacing * static_cast<float>(shown - 1);
  return total;
}

UiFrame RectLayout::ChildFrame(const UiFrame& parentFrame, const GameObject& parent,
                               const GameObject& child) {
  const Transform& t = child.GetTransform();
  auto* rt = child.GetComponent<RectTransform>();
  UiFrame f;
  if (!rt) {
    Vec3 lp = t.LocalPosition();
    f.toScreen = parentFrame.toScreen * Placement(t, {lp.x, lp.y});
    f.min = parentFrame.min;
    f.size = parentFrame.size;
    return f;
  }
  Vec2 size;
  Vec2 pivotPosition;
  ListLayout* list = LayoutOf(parent);
  if (list && child.ActiveSelf() && list->horizontal) {
    // Stacked from the parent's left edge, in child order, past the shown siblings before it.
    float x = parentFrame.min.x + list->paddingLeft;
    for (const Transform* sibling : parent.GetTransform().Children()) {
      const GameObject& go = sibling->GetGameObject();
      if (&go == &child) break;
      if (!go.ActiveSelf() || !go.GetComponent<RectTransform>()) continue;
      x += PreferredWidth(go) + list->spacing;
    }
    float innerHeight = parentFrame.size.y - list->paddingTop - list->paddingBottom;
    size = {PreferredWidth(child), list->controlChildWidth ? innerHeight : rt->sizeDelta.y};
    Vec2 slotMin{x, parentFrame.Max().y - list->paddingTop - size.y};
    pivotPosition = {slotMin.x + rt->pivot.x * size.x, slotMin.y + rt->pivot.y * size.y};
  } else if (list && child.ActiveSelf()) {
    // Stacked from the parent's top edge, in child order, past the shown siblings before it.
    float y = parentFrame.Max().y - list->paddingTop;
    for (const Transform* sibling : parent.GetTransform().Children()) {
      const GameObject& go = sibling->GetGameObject();
      if (&go == &child) break;
      if (!go.ActiveSelf() || !go.GetComponent<RectTransform>()) continue;
      y -= PreferredHeight(go) + list->spacing;
    }
    float innerWidth = parentFrame.size.x - list->paddingLeft - list->paddingRight;
    size = {list->controlChildWidth ? innerWidth : rt->sizeDelta.x, PreferredHeight(child)};
    Vec2 slotMin{parentFrame.min.x + list->paddingLeft, y - size.y};
    pivotPosition = {slotMin.x + rt->pivot.x * size.x, slotMin.y + rt->pivot.y * size.y};
  } else {
    Vec2 anchorSpan = rt->anchorMax - rt->anchorMin;
    size = {anchorSpan.x * parentFrame.size.x + rt->sizeDelta.x,
            anchorSpan.y * parentFrame.size.y + rt->sizeDelta.y};
    if (FitsLength(child, *rt)) {
      (LayoutOf(child)->horizontal ? size.x : size.y) = ListContentHeight(*LayoutOf(child));
    }
    Vec2 anchorPoint = parentFrame.min + Mul(Lerp(rt->anchorMin, rt->anchorMax, rt->pivot), parentFrame.size);
    pivotPosition = anchorPoint + rt->AnchoredPosition();
  }
  f.toScreen = parentFrame.toScreen * Placement(t, pivotPosition);
  f.size = size;
  f.min = {-rt->pivot.x * size.x, -rt->pivot.y * size.y};
  return f;
}

std::optional<UiFrame> RectLayout::FrameOf(const GameObject& object) {
  Canvas* canvas = RootCanvas(object);
  if (!canvas) return std::nullopt;
  Scratch<const GameObject*> chain;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    chain->push_back(&t->GetGameObject());
    if (&t->GetGameObject() == &canvas->GetGameObject()) break;
  }
  UiFrame f = CanvasFrame(*canvas, Screen::Width(), Screen::Height());
  for (size_t i = chain->size() - 1; i > 0; --i) f = ChildFrame(f, *(*chain)[i], *(*chain)[i - 1]);
  return f;
}

}  // namespace engine
