#include "engine/render/render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/loop/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "serialize/engine_types.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

Camera* Camera::Main() {
  for (Camera* c : Cameras()) {
    if (c->GetGameObject().ActiveInHierarchy()) return c;
  }
  return nullptr;
}

void Camera::Awake() { Cameras().push_back(this); }

float Camera::PixelsPerUnit() const {
  float size = std::fabs(orthographicSize);
  return size > 1e-6f ? static_cast<float>(Screen::Height()) / (2.f * size) : 1.f;
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 c = GetTransform().Position();
  float ppu = PixelsPerUnit();
  return {static_cast<float>(Screen::Width()) / 2.f + (world.x - c.x) * ppu,
          static_cast<float>(Screen::Height()) / 2.f + (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Vec3 c = GetTransform().Position();
  float ppu = PixelsPerUnit();
  return {c.x + (screen.x - static_cast<float>(Screen::Width()) / 2.f) / ppu,
          c.y + (screen.y - static_cast<float>(Screen::Height()) / 2.f) / ppu, 0};
}
void Camera::OnDestroy() { std::erase(Cameras(), this); }

void detail::LinkRenderTypes() {}

CV_COMPONENT(Camera) {
  f.Field("orthographicSize", &Camera::orthographicSize, engine::FieldRule::Positive);
  f.Field("backgroundColor", &Camera::backgroundColor);
}

CV_COMPONENT(SpriteRenderer) {
  f.Field("sprite", &SpriteRenderer::sprite);
  f.Field("color", &SpriteRenderer::color);
  f.Field("size", &SpriteRenderer::size, engine::FieldRule::NonNegative);
  f.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

CV_COMPONENT(LineRenderer) {
  f.Field("positions", &LineRenderer::positions);
  f.Field("width", &LineRenderer::width, engine::FieldRule::NonNegative);
  f.Field("color", &LineRenderer::color);
  f.Field("sortingOrder", &LineRenderer::sortingOrder);
}

CV_COMPONENT(TextMesh) {
  f.Field("text", &TextMesh::text);
  f.Field("characterSize", &TextMesh::characterSize, engine::FieldRule::NonNegative);
  f.Field("color", &TextMesh::color);
  f.Field("anchor", &TextMesh::anchor);
  f.Field("sortingOrder", &TextMesh::sortingOrder);
}

}  // namespace engine
