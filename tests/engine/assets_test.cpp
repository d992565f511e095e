// The asset catalog: asynchronous loads, dependencies, failures, settings.
#include "engine/assets/assets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/prefab_reader.h"
#include "engine/audio/audio.h"
#include "engine/loop/harness.h"
#include "engine/render/render.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Palette : public Asset {
 public:
  std::vector<Color> colors;
  std::shared_ptr<Sprite> icon;
};
CV_ASSET(Palette) {
  f.Field("colors", &Palette::colors);
  f.Field("icon", &Palette::icon);
}

class Painter : public Component {
 public:
  std::shared_ptr<Palette> palette;
  // A prefab reference fills this with the loaded template object, whose components can be read
  // without creating a copy.
  Handle<GameObject> spawn;
};
CV_COMPONENT(Painter) {
  f.Field("palette", &Painter::palette);
  f.Field("spawn", &Painter::spawn);
}

void WriteFile(const fs::path& p, const std::string& text) {
  // Opening a stream does not create folders, so the parent folder has to exist first.
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A 16-bit mono WAV of the given number of samples at 8000 Hz.
std::string Wav(uint32_t samples) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(samples * 2, '\0');
  return "RIFF" + u32(36 + samples * 2) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
         u32(16000) + u16(2) + u16(16) + "data" + u32(samples * 2) + data;
}

class AssetsTest : public ::testing::TestWithParam<bool> {
 protected:
  AssetsTest() {
    root = fs::temp_directory_path() / ("cv_assets_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "sprites");
    fs::copy_file(fs::path(CV_TEST_DATA) / "quad.png", root / "sprites/quad.png");
    WriteFile(root / "sounds/hit.wav", Wav(4000));
    WriteFile(
        root / "tables/palette.json",
        R"({"$type": "Palette", "colors": ["#FF0000", [0, 1, 0]], "icon": {"asset": "sprites/quad.png"}})");
    WriteFile(root / "prefabs/ball.json", R"({"name": "Ball", "components": [{"$type": "SpriteRenderer",
              "sprite": {"asset": "builtin:circle"}}]})");
    WriteFile(root / "prefabs/field.json", R"({"name": "Field", "components": [{"$type": "Painter",
              "palette": {"asset": "tables/palette.json"}, "spawn": {"asset": "prefabs/ball.json"}},
              {"$type": "AudioSource", "clip": {"asset": "sounds/hit.wav"}}]})");
    AssetCatalog::Configure({root, /*threaded=*/GetParam()});
  }
  ~AssetsTest() override { fs::remove_all(root); }

  // Steps until the request is done; the worker thread needs real time, the main-thread mode a few frames.
  bool Finish(const AssetRequest& r) {
    return h.StepUntil([&] { return r.IsDone(); }, GetParam() ? 2'000'000 : 50);
  }

  fs::path root;
  Harness h{1};
};

// A window waits for these results before it shows: the frame loop must know they are coming, in both modes.
TEST_P(AssetsTest, TheFrameLoopAwaitsAResultUntilTheLoadHasCompleted) {
  Engine& engine = h.GetEngine();
  EXPECT_FALSE(engine.AwaitingResults());
  AssetRequest r = AssetCatalog::LoadAsync("prefabs/field.json");
  EXPECT_TRUE(engine.AwaitingResults());
  ASSERT_TRUE(Finish(r));
  ASSERT_EQ(r.GetStatus(), AssetRequest::Status::Succeeded);
  // Whatever the load posted has run by the frame after its completion.
  h.Step(1);
  EXPECT_FALSE(engine.AwaitingResults());
}

TEST_P(AssetsTest, LoadsAPrefabWithItsDependenciesAndCallsBackInALaterFrame) {
  std::vector<float> fractions;
  uint64_t requestedIn = Time::FrameCount();
  uint64_t calledIn = 0;
  std::shared_ptr<Asset> got;
  AssetRequest r = AssetCatalog::LoadAsync("prefabs/field.json");
  r.Completed([&](std::shared_ptr<Asset> a) {
    got = a;
    calledIn = Time::FrameCount();
  });
  EXPECT_EQ(calledIn, 0u) << "never inside the request";
  fractions.push_back(r.PercentComplete());
  while (!r.IsDone() && fractions.size() < 2'000'000) {
    h.Step(1);
    fractions.push_back(r.PercentComplete());
  }
  ASSERT_EQ(r.GetStatus(), AssetRequest::Status::Succeeded);
  EXPECT_GT(calledIn, requestedIn);
  EXPECT_FLOAT_EQ(fractions.front(), 0.f);
  EXPECT_FLOAT_EQ(fractions.back(), 1.f);
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));

  GameObject* field = Instantiate(got);
  ASSERT_NE(field, nullptr);
  auto* painter = field->GetComponent<Painter>();
  ASSERT_TRUE(painter->palette);
  EXPECT_EQ(painter->palette->colors.size(), 2u);
  ASSERT_TRUE(painter->palette->icon);
  EXPECT_EQ(painter->palette->icon->width, 2);
  EXPECT_EQ(painter->palette->icon->rgba[4 * 2 + 2], 255);  // the blue pixel, row two
  ASSERT_TRUE(painter->spawn);
  auto* ball = painter->spawn->GetComponent<SpriteRenderer>();
  EXPECT_EQ(ball->sprite->shape, Sprite::Shape::Circle);
  auto* source = field->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip->Name(), "hit");
  EXPECT_FLOAT_EQ(source->clip->Length(), 0.5f);

  // A second request of a loaded asset still answers in a later frame, with the same object.
  bool again = false;
  AssetCatalog::LoadAsync("prefabs/field.json").Completed([&](std::shared_ptr<Asset> a) {
    again = a == got;
  });
  EXPECT_FALSE(again);
  h.Step(1);
  EXPECT_TRUE(again);
}

struct FailureCase {
  const char* name;
  std::optional<std::string> file;  // written as prefabs/broken.json
  std::string expected;             // how the one error line begins
};

// A prefab whose objects nest levels deep through their children.
std::string NestedPrefab(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "Level", "children": [)";
  text += "{}";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST_P(AssetsTest, FailedLoadsLogOneLineAndNeverCallBack) {
  const FailureCase cases[] = {
      {"missing", std::nullopt, "asset load failed: prefabs/broken.json: file not found"},
      {"bad json", "{\"name\": ", "asset load failed: prefabs/broken.json: bad JSON"},
      {"wrong field", R"({"components": [{"$type": "Painter", "palette": 3}]})",
       "asset load failed: prefabs/broken.json: components[0].palette: expected an asset reference or an "
       "inline "
       "asset, got 3"},
      {"missing dependency",
       R"({"components": [{"$type": "Painter", "palette": {"asset": "tables/none.json"}}]})",
       "asset load failed: prefabs/broken.json: tables/none.json: file not found"},
      {"number beyond the double range", R"({"name": "Ball", "position": [1e400, 0, 0]})",
       "asset load failed: prefabs/broken.json: bad JSON: line 1, column 31: the number 1e400 is beyond the "
       "range of a double"},
      {"table with a number beyond the double range",
       R"({"components": [{"$type": "Painter", "palette": {"asset": "tables/overflow.json"}}]})",
       "asset load failed: prefabs/broken.json: tables/overflow.json: bad JSON: line 1, column 34: the "
       "number "
       "1e400 is beyond the range of a double"},
      // Thousands of levels would overflow the stack of every reader that walks the tree.
      {"objects nested thousands of levels deep", NestedPrefab(5000),
       "asset load failed: prefabs/broken.json: bad JSON: line 1, column 993: nested more than 64 levels "
       "deep"},
      {"a file larger than the limit", std::string(AssetCatalog::kMaxJsonBytes + 1, ' ') + "{}",
       "asset load failed: prefabs/broken.json: the file has 4194307 bytes, more than 4194304"},
      {"number beyond the float range", R"({"name": "Ball", "position": [1e300, 0, 0]})",
       "asset load failed: prefabs/broken.json: position: 1e+300 is beyond the range of a float"},
  };
  WriteFile(root / "tables/overflow.json", R"({"$type": "Palette", "colors": [[1e400, 0, 0]]})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(root / "prefabs/broken.json");
    if (c.file) WriteFile(root / "prefabs/broken.json", *c.file);
    LogCapture log;
    bool called = false;
    AssetRequest r = AssetCatalog::LoadAsync("prefabs/broken.json");
    r.Completed([&](std::shared_ptr<Asset>) { called = true; });
    ASSERT_TRUE(Finish(r));
    h.Step(2);
    EXPECT_EQ(r.GetStatus(), AssetRequest::Status::Failed);
    EXPECT_FALSE(called);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], ::testing::StartsWith(c.expected));
    EXPECT_EQ(AssetCatalog::TemplateScene().ObjectCount(), 0u) << "nothing half-built";
  }
}

TEST_P(AssetsTest, AddressesMayNotLeaveTheContentFolder) {
  LogCapture log;
  EXPECT_EQ(AssetCatalog::LoadNow("../etc/passwd"), nullptr);
  EXPECT_THAT(log.Errors(),
              ::testing::ElementsAre("asset load failed: ../etc/passwd: address outside the content folder"));
}

TEST_P(AssetsTest, SettingsGiveAddressesAndOverrides) {
  WriteFile(root / "settings.json",
            R"({"addresses": {"GameScene": "prefabs/field.json"}, "backend": {"titleId": "T1"}})");
  Settings::Reset();
  EXPECT_EQ(Settings::Address("GameScene"), "prefabs/field.json");
  EXPECT_EQ(Settings::String("backend.titleId"), "T1");
  EXPECT_EQ(Settings::String("backend.missing", "fallback"), "fallback");
  Settings::Override("backend.titleId", "T2");
  EXPECT_EQ(Settings::String("backend.titleId"), "T2");
  Settings::Reset();
}

TEST_P(AssetsTest, SettingsWithANumberBeyondTheDoubleRangeAreOneLineAndTheDefaults) {
  WriteFile(root / "settings.json", R"({"backend": {"titleId": "T1", "limit": 1e400}})");
  Settings::Reset();
  LogCapture log;
  EXPECT_EQ(Settings::String("backend.titleId", "fallback"), "fallback");
  ASSERT_THAT(log.Errors(), ::testing::SizeIs(1));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("settings.json"));
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("built-in defaults apply"));
  Settings::Reset();
}

INSTANTIATE_TEST_SUITE_P(Modes, AssetsTest, ::testing::Values(false, true), [](const auto& p) {
  return p.param ? std::string("Threaded") : std::string("MainThread");
});

}  // namespace
