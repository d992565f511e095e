#include "engine/ui.h"

#include "engine/transform.h"

namespace engine {

Vec2 RectTransform::AnchoredPosition() const { return GetTransform().LocalPosition().XY(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec3 lp = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x, p.y, lp.z});
}

CV_COMPONENT(RectTransform) {
  f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
      "sizeDelta", &RectTransform::sizeDelta);
}

CV_COMPONENT(Canvas) { f("referenceResolution", &Canvas::referenceResolution)("sortingOrder", &Canvas::sortingOrder); }

CV_COMPONENT(Image) {
  f("color", &Image::color)("raycastTarget", &Image::raycastTarget)("sprite", &Image::sprite)("type", &Image::type)(
      "fillMethod", &Image::fillMethod)("fillAmount", &Image::fillAmount);
}

CV_COMPONENT(Text) {
  f("color", &Text::color)("raycastTarget", &Text::raycastTarget)("text", &Text::text)("fontSize", &Text::fontSize)(
      "alignment", &Text::alignment)("richText", &Text::richText);
}

}  // namespace engine
