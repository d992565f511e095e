#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/loop/time.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "rect_layout.h"
#include "serialize/engine_types.h"

namespace engine {

Vec2 RectTransform::AnchoredPosition() const {
  return GetTransform().LocalPosition().XY();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec3 lp = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x, p.y, lp.z});
}

Vec2 RectTransform::RectSize() const {
  auto f = RectLayout::FrameOf(GetGameObject());
  return f ? f->size : Vec2{};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  auto f = RectLayout::FrameOf(GetGameObject());
  return f ? f->ScreenCorners() : std::array<Vec2, 4>{};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  auto f = RectLayout::FrameOf(GetGameObject());
  return f && f->Contains(screenPoint);
}

float Canvas::ScaleFor(Vec2 reference, int screenWidth, int screenHeight) {
  if (!(reference.x > 0) || !(reference.y > 0) || screenWidth <= 0 || screenHeight <= 0) return 1.f;
  return std::min(static_cast<float>(screenWidth) / reference.x,
                  static_cast<float>(screenHeight) / reference.y);
}

float Canvas::ScaleFactor() const {
  return ScaleFor(referenceResolution, Screen::Width(), Screen::Height());
}

Vec2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

float ListLayout::ContentHeight() const {
  return RectLayout::ListContentHeight(*this);
}

void detail::LinkUiTypes() {}

CV_COMPONENT(RectTransform) {
  f.Field("anchorMin", &RectTransform::anchorMin);
  f.Field("anchorMax", &RectTransform::anchorMax);
  f.Field("pivot", &RectTransform::pivot);
  f.Field("sizeDelta", &RectTransform::sizeDelta);
}

CV_COMPONENT(Canvas) {
  f.Field("referenceResolution", &Canvas::referenceResolution);
  f.Field("sortingOrder", &Canvas::sortingOrder);
}

CV_COMPONENT(Image) {
  f.Field("color", &Image::color);
  f.Field("raycastTarget", &Image::raycastTarget);
  f.Field("sprite", &Image::sprite);
  f.Field("type", &Image::type);
  f.Field("fillMethod", &Image::fillMethod);
  f.Field("fillAmount", &Image::fillAmount);
  f.Field("fillOrigin", &Image::fillOrigin);
  f.Field("fillClockwise", &Image::fillClockwise);
}

CV_COMPONENT(Text) {
  f.Field("color", &Text::color);
  f.Field("raycastTarget", &Text::raycastTarget);
  f.Field("text", &Text::text);
  f.Field("fontSize", &Text::fontSize);
  f.Field("alignment", &Text::alignment);
  f.Field("richText", &Text::richText);
  f.Field("wrap", &Text::wrap);
}

CV_COMPONENT(Mask) {
  f.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

CV_COMPONENT(ListLayout) {
  f.Field("paddingLeft", &ListLayout::paddingLeft);
  f.Field("paddingRight", &ListLayout::paddingRight);
  f.Field("paddingTop", &ListLayout::paddingTop);
  f.Field("paddingBottom", &ListLayout::paddingBottom);
  f.Field("spacing", &ListLayout::spacing);
  f.Field("controlChildWidth", &ListLayout::controlChildWidth);
  f.Field("fitHeight", &ListLayout::fitHeight);
}

}  // namespace engine
