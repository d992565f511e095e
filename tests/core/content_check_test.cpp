// The content check: every authored table loads with its fix-ups, every text and colour name is in all seven
// languages, and the achievement colours are distinct and reachable in a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/achievements_data.h"
#include "core/language_data.h"
#include "core/sound_data.h"
#include "engine/assets/assets.h"
#include "engine/loop/harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the asset catalogue at the authored content and loads without threads. The settings are
// reset before and after each test, so that none inherits what another one read.
class ContentCheck : public ::testing::Test {
 protected:
  ContentCheck() {
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    Settings::Reset();
  }
  ~ContentCheck() override { Settings::Reset(); }

  // Gives null both when the asset is missing and when it is of another class. The expectation
  // records the failure but does not stop the test, so callers assert on the result before using
  // it.
  template <class T>
  std::shared_ptr<T> Load(const std::string& address) {
    auto asset = std::dynamic_pointer_cast<T>(AssetCatalog::LoadNow(address));
    EXPECT_NE(asset, nullptr) << address;
    return asset;
  }

  Harness h{1, 1.f / 64};
};

// Walks the directory instead of a fixed list, so a new table is covered as soon as its file is
// there. The lower bound on the count keeps an almost empty directory from passing.
TEST_F(ContentCheck, EveryTableLoads) {
  LogCapture log;
  int tables = 0;
  for (const auto& file : fs::directory_iterator(fs::path(CV_CONTENT_DIR) / "tables")) {
    if (file.path().extension() != ".json") continue;
    ++tables;
    EXPECT_NE(AssetCatalog::LoadNow("tables/" + file.path().filename().string()), nullptr) << file.path();
  }
  EXPECT_GE(tables, 3);
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST_F(ContentCheck, TheLanguageTableHasEveryTextInAllSevenLanguages) {
  auto table = Load<LanguageData>("tables/languages.json");
  ASSERT_NE(table, nullptr);
  EXPECT_THAT(table->MissingTexts(), ::testing::IsEmpty());
  // The Chinese text is itself the key, so a key edited without its Chinese text, or the other way
  // round, shows up here.
  for (const auto& [key, texts] : table->Languages) EXPECT_EQ(texts.at(语言枚举::中文), key) << key;
  // The texts the level-up choice and the start screen show.
  for (const char* key :
       {"攻击力+1", "速度+1", "持续时间+1", "小球+1", "小球的攻击力增加1", "小球的速度增加1",
        "小球的持续时间增加1", "每轮多发射一个小球", "开始游戏", "选择语言", "请输入名字"}) {
    EXPECT_TRUE(table->Languages.count(key)) << key;
  }
}

TEST_F(ContentCheck, TheSoundTableHasShortImpactAndClickClips) {
  auto table = Load<SoundData>("tables/sounds.json");
  ASSERT_NE(table, nullptr);
  for (SoundType kind : {SoundType::撞击, SoundType::UI点击}) {
    auto clip = table->GetAudioClip(kind);
    ASSERT_NE(clip, nullptr) << static_cast<int>(kind);
    // The clip lengths are in seconds: longer than a hundredth, so not empty, and shorter than a
    // half.
    EXPECT_GT(clip->Length(), 0.01f);
    EXPECT_LT(clip->Length(), 0.5f);
  }
  EXPECT_EQ(table->GetAudioClip(SoundType::撞击)->Name(), "impact");
  EXPECT_EQ(table->GetAudioClip(SoundType::None), nullptr);
}

// The turret's start values; each attribute item adds one, and the unlock is checked after an item.
constexpr int kStartAttack = 3, kStartSpeed = 10, kStartDuration = 20;
// Items a long run takes; a colour needing more is out of reach.
constexpr int kItemsInALongRun = 60;

// Counts the single raises from the start values to a colour, with each channel wrapping at 256.
// Colour 4, 10, 20 takes 1 item. Red 2 lies just below the start of 3 and takes 255: -1 % 256 is
// -1 in C++, which is why 256 is added before the second remainder.
int ItemsToReach(const Color32& c) {
  auto raises = [](int byte, int start) { return ((byte - start) % 256 + 256) % 256; };
  return raises(c.r, kStartAttack) + raises(c.g, kStartSpeed) + raises(c.b, kStartDuration);
}

TEST_F(ContentCheck, AchievementColoursAreDistinctNamedInEveryLanguageAndReachable) {
  auto table = Load<AchievementsData>("tables/achievements.json");
  ASSERT_NE(table, nullptr);
  EXPECT_GE(table->AchievementsConfigs.size(), 12u);
  EXPECT_THAT(table->MissingNames(), ::testing::IsEmpty());
  // Packed colours go into a set, whose insert reports false for a value already there; the names
  // are checked the same way, separately for each language.
  std::set<uint32_t> colours;
  std::map<语言枚举, std::set<std::string>> names;
  for (const auto& entry : table->AchievementsConfigs) {
    EXPECT_EQ(entry.Color.a, 255);
    EXPECT_TRUE(colours.insert(entry.Color.Packed()).second)
        << "repeated colour " << entry.Names.at(语言枚举::中文);
    int items = ItemsToReach(entry.Color);
    // The start colour itself would need 0 items, but the unlock is only checked after an item has
    // been taken.
    EXPECT_GE(items, 1) << entry.Names.at(语言枚举::中文);
    EXPECT_LE(items, kItemsInALongRun) << entry.Names.at(语言枚举::中文);
    for (const auto& [language, name] : entry.Names) {
      EXPECT_TRUE(names[language].insert(name).second) << "repeated name " << name;
    }
  }
  LogCapture log;
  // Init logs each repeated colour and leaves it out, so an equal size and an empty log confirm
  // the distinctness through the lookup the game uses.
  table->Init();
  EXPECT_EQ(table->CheckDic.size(), table->AchievementsConfigs.size());
  EXPECT_THAT(log.Infos(), ::testing::IsEmpty());
}

TEST_F(ContentCheck, TheSettingsNameEveryContentAddress) {
  for (const char* name : {"入口", "LoadUI", "Main", "GameScene"}) {
    EXPECT_THAT(Settings::Address(name), ::testing::StartsWith("prefabs/")) << name;
  }
  EXPECT_EQ(Settings::String("backend.titleId"), "CHROMAVOLLEY");
}

// Each authored table with a number beyond the double range, read on the catalog's worker thread as the
// windowed game reads it: one error line naming the file, and the load fails instead of ending the program.
class DamagedTable : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedTable, WithANumberBeyondTheDoubleRangeIsOneErrorLineNamingTheFile) {
  Harness h{1, 1.f / 64};
  const std::string table = GetParam();
  const fs::path root = fs::temp_directory_path() / ("cv_damaged_table_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "tables");
  std::ifstream in(fs::path(CV_CONTENT_DIR) / table, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(text.find('{'), std::string::npos);
  text.insert(text.find('{') + 1, R"("overflow": 1e400, )");
  std::ofstream(root / table, std::ios::binary) << text;
  AssetCatalog::Configure({root, /*threaded=*/true});

  LogCapture log;
  AssetRequest request = AssetCatalog::LoadAsync(table);
  ASSERT_TRUE(h.StepUntil([&] { return request.IsDone(); }, 2'000'000));
  EXPECT_EQ(request.GetStatus(), AssetRequest::Status::Failed);
  ASSERT_THAT(log.Errors(), ::testing::SizeIs(1));
  EXPECT_THAT(log.Errors()[0], ::testing::StartsWith("asset load failed: " + table + ": bad JSON"));
  AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedTable,
                         ::testing::Values("tables/languages.json", "tables/sounds.json",
                                           "tables/achievements.json", "tables/items.json"),
                         [](const auto& p) { return fs::path(p.param).stem().string(); });

}  // namespace
