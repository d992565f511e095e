// The cut-out image, authored in a prefab, read back from a rendered frame.
#include "ui/cut_out_mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/prefab_reader.h"
#include "engine/loop/harness.h"
#include "engine/render/screenshot.h"

using namespace engine;

namespace {

TEST(CutOutMaskTest, DrawsOutsideItsMasksShapeAndNotInside) {
  Harness h;
  Screen::SetSize(200, 400);
  // A red world under a canvas whose circular mask (not drawn itself) holds a blue cut-out over the screen.
  GameObject* cam = h.GetScene().CreateGameObject("Camera");
  cam->AddComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
  PrefabReader::Build(h.GetScene(), Json::parse(R"({
    "name": "Canvas", "components": [{"$type": "Canvas"}],
    "children": [{"name": "Hole", "components": [
        {"$type": "RectTransform", "sizeDelta": [540, 540]},
        {"$type": "Image", "sprite": {"asset": "builtin:circle"}},
        {"$type": "Mask", "showMaskGraphic": false}],
      "children": [{"name": "Shade", "components": [
        {"$type": "RectTransform", "sizeDelta": [3000, 3000]},
        {"$type": "CutOutMask", "color": [0, 0, 1, 1]}]}]}]})"),
                      [](const std::string& a) { return AssetCatalog::LoadNow(a); });
  Picture p = Screenshot::Render();
  ASSERT_FALSE(p.Empty());
  Color32 centre = p.AtScreen({100, 200});
  Color32 edge = p.AtScreen({5, 5});
  EXPECT_GT(centre.r, 200) << "the hole shows the world";
  EXPECT_LT(centre.b, 50);
  EXPECT_GT(edge.b, 200) << "outside the hole the cut-out draws";
  EXPECT_LT(edge.r, 50);
}

}  // namespace
