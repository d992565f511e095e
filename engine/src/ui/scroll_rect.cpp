#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "engine/ui/ui.h"
#include "rect_layout.h"
#include "serialize/engine_types.h"

namespace engine {

namespace {

// The content's and the viewport's extent along one axis, in the viewport's local units.
struct Extent {
  float viewMin, viewMax, contentMin, contentMax;
  float Hidden() const { return (contentMax - contentMin) - (viewMax - viewMin); }
};

std::optional<Extent> Measure(const UiFrame& view, const UiFrame& content, int axis) {
  if (!view.toScreen.Invertible()) return std::nullopt;
  Affine2 toView = view.toScreen.Inverse();
  Extent e{axis ? view.min.y : view.min.x, axis ? view.Max().y : view.Max().x, 0, 0};
  bool first = true;
  for (Vec2 corner : content.ScreenCorners()) {
    Vec2 p = toView.Apply(corner);
    float v = axis ? p.y : p.x;
    e.contentMin = first ? v : std::min(e.contentMin, v);
    e.contentMax = first ? v : std::max(e.contentMax, v);
    first = false;
  }
  return e;
}

constexpr float kEpsilon = 1e-3f;

}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}

float ScrollRect::VerticalNormalizedPosition() const {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c) return 1.f;
  auto vf = RectLayout::FrameOf(vp->GetGameObject());
  auto cf = RectLayout::FrameOf(c->GetGameObject());
  if (!vf || !cf) return 1.f;
  auto e = Measure(*vf, *cf, 1);
  if (!e || e->Hidden() <= kEpsilon) return 1.f;
  return (e->viewMin - e->contentMin) / e->Hidden();
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c || std::isnan(position)) return;
  auto vf = RectLayout::FrameOf(vp->GetGameObject());
  auto cf = RectLayout::FrameOf(c->GetGameObject());
  if (!vf || !cf) return;
  auto e = Measure(*vf, *cf, 1);
  if (!e) return;
  position = std::clamp(position, 0.f, 1.f);
  // Content no taller than the viewport sits at its top.
  float delta = e->Hidden() <= kEpsilon ? e->viewMax - e->contentMax
                                        : (e->viewMin - position * e->Hidden()) - e->contentMin;
  if (std::fabs(delta) < 1e-6f) return;
  Vec2 screenDelta = vf->toScreen.ApplyLinear({0, delta});
  Transform* parent = c->GetTransform().Parent();
  auto pf = parent ? RectLayout::FrameOf(parent->GetGameObject()) : std::nullopt;
  if (!pf || !pf->toScreen.Invertible()) return;
  c->SetAnchoredPosition(c->AnchoredPosition() + pf->toScreen.Inverse().ApplyLinear(screenDelta));
}

void ScrollRect::MoveContent(Vec2 screenDelta) {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c) return;
  auto vf = RectLayout::FrameOf(vp->GetGameObject());
  Transform* parent = c->GetTransform().Parent();
  auto pf = parent ? RectLayout::FrameOf(parent->GetGameObject()) : std::nullopt;
  if (!vf || !pf || !vf->toScreen.Invertible() || !pf->toScreen.Invertible()) return;
  Vec2 local = vf->toScreen.Inverse().ApplyLinear(screenDelta);
  if (!horizontal) local.x = 0;
  if (!vertical) local.y = 0;
  Vec2 moved = pf->toScreen.Inverse().ApplyLinear(vf->toScreen.ApplyLinear(local));
  c->SetAnchoredPosition(c->AnchoredPosition() + moved);
  Clamp();
}

void ScrollRect::Clamp() {
  RectTransform* vp = Viewport();
  RectTransform* c = content.Get();
  if (!vp || !c) return;
  auto vf = RectLayout::FrameOf(vp->GetGameObject());
  auto cf = RectLayout::FrameOf(c->GetGameObject());
  Transform* parent = c->GetTransform().Parent();
  auto pf = parent ? RectLayout::FrameOf(parent->GetGameObject()) : std::nullopt;
  if (!vf || !cf || !pf || !pf->toScreen.Invertible()) return;
  Vec2 fix{};
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis ? vertical : horizontal)) continue;
    auto e = Measure(*vf, *cf, axis);
    if (!e) continue;
    float d = 0;
    if (e->Hidden() <= kEpsilon) {
      // Short content keeps to the start: the top, or the left.
      d = axis ? e->viewMax - e->contentMax : e->viewMin - e->contentMin;
    } else {
      // The start edge stays between the viewport's start and as far back as the hidden length.
      d = std::clamp(e->contentMin, e->viewMin - e->Hidden(), e->viewMin) - e->contentMin;
    }
    if (axis) {
      fix.y = d;
    } else {
      fix.x = d;
    }
  }
  if (std::fabs(fix.x) < 1e-5f && std::fabs(fix.y) < 1e-5f) return;
  Vec2 screenFix = vf->toScreen.ApplyLinear(fix);
  c->SetAnchoredPosition(c->AnchoredPosition() + pf->toScreen.Inverse().ApplyLinear(screenFix));
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  MoveContent(e.delta);
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  RectTransform* vp = Viewport();
  if (!vp) return;
  auto vf = RectLayout::FrameOf(vp->GetGameObject());
  if (!vf) return;
  // Wheel up shows what is above: the content moves down.
  Vec2 local{e.scrollDelta.x * scrollSensitivity, -e.scrollDelta.y * scrollSensitivity};
  MoveContent(vf->toScreen.ApplyLinear(local));
}

void ScrollRect::Update() {
  Clamp();
}

void detail::LinkScrollRectTypes() {}

CV_COMPONENT(ScrollRect) {
  f.Field("content", &ScrollRect::content);
  f.Field("viewport", &ScrollRect::viewport);
  f.Field("vertical", &ScrollRect::vertical);
  f.Field("horizontal", &ScrollRect::horizontal);
  f.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace engine
