#include "engine/render.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

// Cameras stand in the order they woke, so the earliest one still active wins; with none active
// the result is null.
Camera* Camera::Main() {
  for (Camera* c : Cameras()) {
    if (c->GetGameObject().ActiveInHierarchy()) return c;
  }
  return nullptr;
}

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() { std::erase(Cameras(), this); }

CV_COMPONENT(Camera) { f("orthographicSize", &Camera::orthographicSize)("backgroundColor", &Camera::backgroundColor); }

CV_COMPONENT(SpriteRenderer) {
  f("sprite", &SpriteRenderer::sprite)("color", &SpriteRenderer::color)("size", &SpriteRenderer::size)(
      "sortingOrder", &SpriteRenderer::sortingOrder);
}

CV_COMPONENT(LineRenderer) {
  f("positions", &LineRenderer::positions)("width", &LineRenderer::width)("color", &LineRenderer::color)(
      "sortingOrder", &LineRenderer::sortingOrder);
}

CV_COMPONENT(TextMesh) {
  f("text", &TextMesh::text)("characterSize", &TextMesh::characterSize)("color", &TextMesh::color)(
      "anchor", &TextMesh::anchor)("sortingOrder", &TextMesh::sortingOrder);
}

}  // namespace engine
