// The engine on its own: this program links the engine library and nothing of the game. Content, layers and
// the window title come from this folder's data, as a game's would come from its content folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/loop/harness.h"
#include "engine/loop/time.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/serialize/serialize.h"

using namespace engine;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Turns its object about z and counts its lifecycle calls.
class Spinner : public Component {
 public:
  float degreesPerSecond = 0;
  int awakes = 0, starts = 0, updates = 0;
  bool* destroyed = nullptr;

 protected:
  void Awake() override { ++awakes; }
  void Start() override { ++starts; }
  void Update() override {
    ++updates;
    Vec3 e = GetTransform().LocalEulerAngles();
    GetTransform().SetLocalEulerAngles({e.x, e.y, e.z + degreesPerSecond * Time::DeltaTime()});
  }
  void OnDestroy() override {
    if (destroyed) *destroyed = true;
  }
};
CV_COMPONENT(Spinner) {
  f.Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

// A fresh engine on a content folder: only the engine's own layers until it boots.
class EngineLibraryTest : public ::testing::Test {
 protected:
  EngineLibraryTest() {
    LayerMask::Reset();
    Settings::Reset();
  }
  ~EngineLibraryTest() override {
    LayerMask::Reset();
    Settings::Reset();
  }
  void Open(const fs::path& root) { AssetCatalog::Configure({root, /*threaded=*/false}); }

  Harness h{7, 1.f / 50.f};
};

TEST_F(EngineLibraryTest, BootingDefinesTheLayersAndTheTitleOfTheSettings) {
  Open(CV_TEST_DATA);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1) << "not before the engine boots";
  EXPECT_EQ(LayerMask::LayerToName(8), "");

  LogCapture log;
  h.GetEngine().Boot();
  EXPECT_THAT(log.Errors(), IsEmpty());
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Crates"), 9);
  EXPECT_EQ(LayerMask::LayerToName(9), "Crates");
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Crates", "Sky"}), (1u << 8) | (1u << 9));
  EXPECT_EQ(Settings::String("window.title"), "Crate yard");
}

TEST_F(EngineLibraryTest, ASceneFromContentRunsOnTheEnginesOwnKinds) {
  Open(CV_TEST_DATA);
  h.GetEngine().Boot();
  std::shared_ptr<Asset> prefab = AssetCatalog::LoadNow("prefabs/crate.json");
  ASSERT_NE(prefab, nullptr);
  GameObject* crate = Instantiate(prefab);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Layer(), LayerMask::NameToLayer("Crates"));
  EXPECT_TRUE(crate->CompareTag("Pickup"));
  ASSERT_NE(crate->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_EQ(crate->GetComponent<SpriteRenderer>()->sprite->shape, Sprite::Shape::RoundedSquare);
  ASSERT_NE(crate->GetComponentInChildren<TextMesh>(), nullptr);
  EXPECT_EQ(crate->GetComponentInChildren<TextMesh>()->text, "3");
  Spinner* spinner = crate->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  bool destroyed = false;
  spinner->destroyed = &destroyed;

  h.Step(10);
  EXPECT_EQ(spinner->awakes, 1);
  EXPECT_EQ(spinner->starts, 1);
  EXPECT_EQ(spinner->updates, 10);
  EXPECT_NEAR(crate->GetTransform().LocalEulerAngles().z, 450.f * 10 / 50, 1e-3f);

  // A quarter turn later the crate's box (1 x 1 around y = 2) is square to the axes again; it lies on its own
  // layer only.
  RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::GetMask({"Crates"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject(), crate);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::GetMask({"Ground"})));

  Handle<GameObject> handle = crate;
  Destroy(crate);
  EXPECT_TRUE(handle) << "alive until the end of the frame";
  h.Step(1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 10, LayerMask::All()));
}

struct LayerSettingsCase {
  const char* name;
  const char* settings;
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, int>> layers;  // name and the number it ends up with (-1: none)
};

class LayerSettings : public EngineLibraryTest, public ::testing::WithParamInterface<LayerSettingsCase> {
 protected:
  LayerSettings() {
    root = fs::temp_directory_path() /
           ("cv_engine_layers_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::create_directories(root);
    std::ofstream(root / "settings.json", std::ios::binary) << GetParam().settings;
  }
  ~LayerSettings() override { fs::remove_all(root); }

  fs::path root;
};

TEST_P(LayerSettings, EachBadEntryIsOneErrorLineAndTheRestAreDefined) {
  const LayerSettingsCase& c = GetParam();
  Open(root);
  LogCapture log;
  h.GetEngine().Boot();
  EXPECT_THAT(log.Errors(), ElementsAreArray(c.errors));
  for (const auto& [name, number] : c.layers) EXPECT_EQ(LayerMask::NameToLayer(name), number) << name;
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5) << "the engine's own layers stay";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerSettings,
    ::testing::Values(
        LayerSettingsCase{"NoLayers", R"({"window": {"title": "x"}})", {}, {{"Ground", -1}}},
        LayerSettingsCase{
            "NotAnObject",
            R"({"layers": [8, 9]})",
            {"settings: \"layers\" is not an object of layer numbers by name; only the engine's "
             "layers exist"},
            {{"Default", 0}}},
        LayerSettingsCase{
            "BadNumbers",
            R"({"layers": {"Below": -2, "Far": 40, "Ground": 8, "Half": 1.5,
                                         "Huge": 18446744073709551615, "Text": "9"}})",
            {"settings: layer 'Below' is -2: layers run from 0 to 31",
             "settings: layer 'Far' is 40: layers run from 0 to 31",
             "settings: layer 'Half' is not a whole number; it is left out",
             "settings: layer 'Huge' is 18446744073709551615: layers run from 0 to 31",
             "settings: layer 'Text' is not a whole number; it is left out"},
            {{"Ground", 8}, {"Below", -1}, {"Far", -1}, {"Half", -1}, {"Huge", -1}, {"Text", -1}}},
        LayerSettingsCase{"TakenNamesAndNumbers",
                          R"({"layers": {"Default": 0, "Sky": 5, "UI": 6}})",
                          {"layers: 'Sky' cannot be layer 5: it is 'UI'", "layers: 'UI' is layer 5 already"},
                          {{"Default", 0}, {"Sky", -1}, {"UI", 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineLibraryTest, ALayerKeepsItsFirstNameAndNumber) {
  LogCapture log;
  EXPECT_TRUE(LayerMask::Define("Ground", 8));
  EXPECT_TRUE(LayerMask::Define("Ground", 8)) << "the same definition again";
  EXPECT_FALSE(LayerMask::Define("Ground", 12));
  EXPECT_FALSE(LayerMask::Define("Water", 8));
  EXPECT_FALSE(LayerMask::Define("", 12));
  EXPECT_FALSE(LayerMask::Define("Deep", 32));
  EXPECT_THAT(log.Errors(), ElementsAre("layers: 'Ground' is layer 8 already",
                                        "layers: 'Water' cannot be layer 8: it is 'Ground'",
                                        "layers: a layer needs a name (number 12)",
                                        "layers: 'Deep' cannot be layer 32: layers run from 0 to 31"));
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::LayerToName(12), "");
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
}

}  // namespace
