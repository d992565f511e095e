#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "rect_layout.h"
#include "serialize/engine_types.h"
#include "text/text_layout.h"
#include "text_style.h"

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

TextStyle TextStyleOf(const Text& t) {
  TextStyle style;
  style.text = t.text;
  style.fontSize = t.fontSize;
  style.richText = t.richText;
  style.wrap = t.wrap;
  style.bestFit = t.bestFit;
  style.minFontSize = t.minFontSize;
  style.ellipsis = t.overflow == TextOverflow::Ellipsis;
  style.alignment = t.alignment;
  return style;
}

TextFit Text::Fit() const {
  TextFit fit;
  FontMetrics* font = DefaultFont();
  auto frame = RectLayout::FrameOf(GetGameObject());
  if (!font || !font->Available() || !frame) return fit;
  float f = frame->toScreen.UniformScale();
  if (!(f > 1e-6f)) return fit;
  float boxW = std::fabs(frame->size.x) * f, boxH = std::fabs(frame->size.y) * f;
  FittedText laid = TextLayout::Fit(TextStyleOf(*this), *font, f, boxW, boxH);
  fit.laidOut = true;
  fit.fontSize = laid.fontSize;
  fit.smallestSize = laid.smallestSize;
  fit.lineCount = static_cast<int>(laid.block.lines.size());
  fit.overflows = laid.overflows;
  fit.ellipsized = laid.ellipsized;
  fit.brokenWord = laid.brokeWord;
  // Pixel offsets from the box's top left, mapped as the drawing maps them.
  Vec2 topLeft{frame->min.x, frame->Max().y};
  std::array<float, 4> b{1e30f, 1e30f, -1e30f, -1e30f};
  for (size_t l = 0; l < laid.block.lines.size(); ++l) {
    const TextLine& line = laid.block.lines[l];
    if (l > 0) fit.shown += '\n';
    for (const TextRun& run : line.runs) fit.shown += run.text;
    Vec2 corners[2] = {topLeft + Vec2{line.left / f, -line.top / f},
                       topLeft + Vec2{(line.left + line.width) / f, -(line.top + line.height) / f}};
    for (Vec2 c : corners) {
      Vec2 p = frame->toScreen.Apply(c);
      b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    }
  }
  if (fit.lineCount > 0) fit.screenBounds = b;
  return fit;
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
  f.Field("referenceResolution", &Canvas::referenceResolution, engine::FieldRule::Positive);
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
  f.Field("fontSize", &Text::fontSize, engine::FieldRule::Positive);
  f.Field("alignment", &Text::alignment);
  f.Field("richText", &Text::richText);
  f.Field("wrap", &Text::wrap);
  f.Field("bestFit", &Text::bestFit);
  f.Field("minFontSize", &Text::minFontSize);
  f.Field("overflow", &Text::overflow);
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
  f.Field("horizontal", &ListLayout::horizontal);
}

}  // namespace engine
