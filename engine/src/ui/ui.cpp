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
  f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)(
      "pivot", &RectTransform::pivot)("sizeDelta", &RectTransform::sizeDelta);
}

CV_COMPONENT(Canvas) {
  f("referenceResolution", &Canvas::referenceResolution)("sortingOrder", &Canvas::sortingOrder);
}

CV_COMPONENT(Image) {
  f("color", &Image::color)("raycastTarget", &Image::raycastTarget)("sprite", &Image::sprite)(
      "type", &Image::type)("fillMethod", &Image::fillMethod)("fillAmount", &Image::fillAmount)(
      "fillOrigin", &Image::fillOrigin)("fillClockwise", &Image::fillClockwise);
}

CV_COMPONENT(Text) {
  f("color", &Text::color)("raycastTarget", &Text::raycastTarget)("text", &Text::text)(
      "fontSize", &Text::fontSize)("alignment", &Text::alignment)("richText", &Text::richText)("wrap",
                                                                                               &Text::wrap);
}

CV_COMPONENT(Mask) {
  f("showMaskGraphic", &Mask::showMaskGraphic);
}

CV_COMPONENT(ListLayout) {
  f("paddingLeft", &ListLayout::paddingLeft)("paddingRight", &ListLayout::paddingRight)(
      "paddingTop", &ListLayout::paddingTop)("paddingBottom", &ListLayout::paddingBottom)(
      "spacing", &ListLayout::spacing)("controlChildWidth", &ListLayout::controlChildWidth)(
      "fitHeight", &ListLayout::fitHeight);
}

}  // namespace engine
