// Damaged content: each case takes one of the game's own content files, breaks one thing in it the way a
// slip of an author would (a reference left out, one of the wrong kind, a size below zero), and loads it
// from a copy of the content folder. A broken prefab or table is refused with one error line that names the
// file and the place, and nothing of it is built; a table that can lose a row keeps the rest and names the
// row. None is taken without a word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

using namespace engine;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

namespace {

enum class Outcome {
  /// The file is refused: one error line, nothing built.
  Refused,
  /// The file loads without the broken row: one error line names it.
  RowLeftOut,
};

struct Damage {
  const char* name;
  const char* file;
  /// Where the member is: an object of a prefab by its name and one of its components by its kind, or (for a
  /// table) a JSON pointer in object.
  const char* object;
  const char* component;
  const char* member;
  /// The member's new value; none removes it.
  std::optional<Json> value;
  /// Part of the one error line: what is wrong, next to the place.
  const char* says;
  Outcome outcome = Outcome::Refused;
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

// The first object of the tree with the name.
Json* FindObject(Json& node, const std::string& name) {
  if (node.is_object() && node.value("name", "") == name) return &node;
  if (node.is_object() && node.contains("children")) {
    for (Json& child : node["children"]) {
      if (Json* found = FindObject(child, name)) return found;
    }
  }
  return nullptr;
}

class DamagedContent : public ::testing::TestWithParam<Damage> {
 protected:
  DamagedContent() {
    root =
        fs::path(::testing::TempDir()) / ("cv_damaged_" + std::to_string(getpid()) + "_" + GetParam().name);
    fs::remove_all(root);
    fs::copy(CV_CONTENT_DIR, root, fs::copy_options::recursive);
    AssetCatalog::Configure({root, /*threaded=*/false});
    Settings::Reset();
  }
  ~DamagedContent() override {
    Settings::Reset();
    fs::remove_all(root);
  }

  // Breaks the file as the case says; false (with a failure) when the place is not in it.
  bool Break(const Damage& d) {
    std::ifstream in(root / d.file);
    Json doc = Json::parse(in);
    Json* holder = nullptr;
    if (d.component[0] == '\0') {
      holder = &doc.at(Json::json_pointer(d.object));
    } else if (Json* object = FindObject(doc, d.object)) {
      for (Json& c : (*object)["components"]) {
        if (c.value("$type", "") == d.component) holder = &c;
      }
    }
    if (!holder || (!d.value && !holder->contains(d.member))) {
      ADD_FAILURE() << d.file << " has no " << d.object << " " << d.component << "." << d.member;
      return false;
    }
    if (d.value) {
      (*holder)[d.member] = *d.value;
    } else {
      holder->erase(d.member);
    }
    std::ofstream(root / d.file) << doc.dump(2);
    return true;
  }

  fs::path root;
  Harness h{1, 1.f / 60};
};

TEST_P(DamagedContent, IsNamedWithItsFileAndPlace) {
  const Damage& d = GetParam();
  ASSERT_TRUE(Break(d));
  std::string topName = Json::parse(std::ifstream(root / d.file)).value("name", "");
  LogCapture log;
  std::shared_ptr<Asset> asset = AssetCatalog::LoadNow(d.file);
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  const std::string& line = errors[0];
  EXPECT_THAT(line, HasSubstr(d.says));
  if (d.outcome == Outcome::Refused) {
    EXPECT_EQ(asset, nullptr);
    EXPECT_THAT(line, HasSubstr(std::string("asset load failed: ") + d.file + ": "));
    EXPECT_THAT(line, HasSubstr(d.member));
    // What the file refers to may have loaded; nothing of the refused prefab itself is left.
    for (Transform* t : AssetCatalog::TemplateScene().Roots()) EXPECT_NE(t->GetGameObject().Name(), topName);
  } else {
    EXPECT_NE(asset, nullptr);
  }
}

const char* kScene = "prefabs/game_scene.json";
const char* kMain = "prefabs/main.json";
const char* kNeeds = "needs a value for";
const char* kNegative = "must not be negative";
const char* kNotPositive = "must be above 0";

INSTANTIATE_TEST_SUITE_P(
    Content, DamagedContent,
    ::testing::Values(
        // References the game cannot do without.
        Damage{"TurretWithoutItsBall", kScene, "炮台", "炮台", "小球GameObject", {}, kNeeds},
        Damage{"TurretWithoutItsLevelText", kScene, "炮台", "炮台", "LevelText", {}, kNeeds},
        Damage{"TurretWithoutItsExperienceBar", kScene, "炮台", "炮台", "ExpBar", {}, kNeeds},
        Damage{"TurretWithoutItsDamageText", kScene, "炮台", "炮台", "伤害值", {}, kNeeds},
        Damage{"TurretWithoutItsUnlockPrompt", kScene, "炮台", "炮台", "解锁提示", nullptr, kNeeds},
        Damage{"SpawnerWithoutItsBlock", kScene, "方块生成器", "方块生成器", "方块预设", {}, kNeeds},
        Damage{"SpawnerWithoutItsRowText", kScene, "方块生成器", "方块生成器", "层数", {}, kNeeds},
        Damage{"KnobWithoutItsRoot", kScene, "旋钮", "旋钮", "Root", {}, kNeeds},
        Damage{"ChoiceWithoutItsButtons", kScene, "ChooseUI", "ChooseUI", "ItemButtons", {}, kNeeds},
        Damage{"ItemButtonWithoutItsIcon", kScene, "ItemButton1", "ItemButton", "Icon", {}, kNeeds},
        Damage{"DefeatScreenWithoutItsScore", kScene, "DefaultUI", "DefaultUI", "当前层数", {}, kNeeds},
        Damage{"ItemStripWithoutItsRow", kScene, "ItemList", "ItemList", "Item", {}, kNeeds},
        Damage{"TipsWithoutTheirPopup", kScene, "TipsUI", "TipsUI", "信息", {}, kNeeds},
        Damage{"BallInformationWithoutItsSwatch",
               kScene,
               "BallInformationView",
               "BallInformationView",
               "当前小球颜色",
               {},
               kNeeds},
        Damage{"StartScreenWithoutItsLanguageButton", kMain, "StartUI", "StartUI", "语言Button", {}, kNeeds},
        Damage{"StartScreenWithoutItsNameField", kMain, "StartUI", "StartUI", "userName", {}, kNeeds},
        Damage{"TransitionWithoutItsMask", kMain, "转场UI", "转场UI", "Mask", {}, kNeeds},
        Damage{"BonusPanelWithoutItsFreePoints", kMain, "BonusPanel", "初始加成UI", "剩余", {}, kNeeds},
        Damage{"StartUpWithoutTheCamera", kMain, "Main", "MainManager", "MainCamera", {}, kNeeds},
        Damage{"WithoutTheLanguageTable", kMain, "Main", "LanguageManager", "LanguageData", {}, kNeeds},
        Damage{"WithoutTheItemTable", kMain, "Main", "ConfigManager", "ItemConfig", {}, kNeeds},
        Damage{"LeaderboardWithoutItsOwnRow", kMain, "RankUI", "RankUI", "SelfRankItem", {}, kNeeds},
        Damage{"AchievementsWithoutTheirRow", kMain, "AchievementUI", "AchievementUI", "Item", {}, kNeeds},
        Damage{"LoadingScreenWithoutItsBar", "prefabs/load_ui.json", "LoadUI", "LoadUI", "load", {}, kNeeds},
        Damage{"BlockWithoutItsLifeText", "prefabs/block.json", "方块", "方块", "textLife", {}, kNeeds},
        // References of the wrong kind.
        Damage{"LevelTextThatIsAnImage", kScene, "炮台", "炮台", "LevelText", Json{{"ref", "expBar"}},
               "has no component of that kind"},
        Damage{"BallThatIsASprite", kScene, "炮台", "炮台", "小球GameObject",
               Json{{"asset", "sprites/items/splash.png"}}, "is not a prefab"},
        Damage{"ItemTableThatIsTheLanguageTable", kMain, "Main", "ConfigManager", "ItemConfig",
               Json{{"asset", "tables/languages.json"}}, "is not of the expected kind"},
        Damage{"SoundThatIsAPrefab", "tables/sounds.json", "/AudioClips", "", "1",
               Json{{"asset", "prefabs/ball.json"}}, "is not of the expected kind"},
        // Sizes below zero, and counts of none.
        Damage{"WallOfNegativeSize", kScene, "Left", "BoxCollider2D", "size", Json{-1, 18}, kNegative},
        Damage{"BallOfNegativeRadius", "prefabs/ball.json", "小球", "小球", "Radius", -0.15, kNegative},
        Damage{"BallSpriteOfNegativeSize", "prefabs/ball.json", "小球", "SpriteRenderer", "size",
               Json{-0.3, 0.3}, kNegative},
        Damage{"BlockOfNegativeSize", "prefabs/block.json", "方块", "BoxCollider2D", "size", Json{0.9, -0.9},
               kNegative},
        Damage{"LifeTextOfNegativeSize", "prefabs/block.json", "Life", "TextMesh", "characterSize", -0.36,
               kNegative},
        Damage{"AimLineOfNegativeWidth", kScene, "炮台", "LineRenderer", "width", -0.05, kNegative},
        Damage{"VolleyOfNoBalls", kScene, "炮台", "炮台", "小球个数", 0, kNotPositive},
        Damage{"NegativeWaitBetweenBalls", kScene, "炮台", "炮台", "间隔", -100, kNegative},
        Damage{"NegativeItemWeight", kScene, "ChooseUI", "ChooseUI", "三种东西出现概率",
               Json{0.15, -0.45, 0.4}, kNegative},
        Damage{"TextOfNoSize", kScene, "伤害值", "Text", "fontSize", 0, kNotPositive},
        Damage{"CanvasOfNoResolution", kMain, "StartCanvas", "Canvas", "referenceResolution", Json{0, 1920},
               kNotPositive},
        Damage{"CameraOfNoSize", kMain, "Main Camera", "Camera", "orthographicSize", 0, kNotPositive},
        Damage{"TransitionOfNegativeTime", kMain, "转场UI", "转场UI", "time", -0.35, kNegative},
        Damage{"BonusOfNoPoints", kMain, "BonusPanel", "初始加成UI", "最大点数", 0, kNotPositive},
        Damage{"ButtonOfNegativeDelay", kMain, "StartButton", "CustomButton", "延迟", -1, kNegative},
        Damage{"NameFieldOfNegativeLimit", kMain, "NameField", "InputField", "characterLimit", -1, kNegative},
        // Tables: a colour byte past 255 refuses the table; an item of no quality leaves only that item out.
        Damage{"AchievementColourPastAByte", "tables/achievements.json", "/AchievementsConfigs/0", "",
               "Color", Json{4, 10, 300, 255}, "colour bytes are integers from 0 to 255"},
        Damage{"LanguageTextThatIsANumber", "tables/languages.json", "/Languages/开始游戏", "", "English", 7,
               "expected a string"},
        Damage{"ItemOfNoQuality", "tables/items.json", "/ItemDatas/0", "", "品质", 0, "ItemDatas[0]",
               Outcome::RowLeftOut}),
    [](const ::testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

}  // namespace
