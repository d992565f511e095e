// BackendManager: the player state after wake-up, and the stored texts of the unlocked and best-run colours.
#include "online/backend_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/loop/harness.h"
#include "python_oracle.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::SizeIs;

namespace {

TEST(BackendManagerState, WakingSetsTheInstanceABlackColourAndAnEmptyList) {
  Harness h(1, 1.f / 64);
  GameObject* go = CreateGameObject("Entry");
  go->SetActive(false);
  auto* backend = go->AddComponent<BackendManager>();
  backend->最好成绩用的颜色 = Color::White();
  backend->已经解锁的颜色 = {1};
  go->SetActive(true);
  EXPECT_EQ(BackendManager::Instance.Get(), backend);
  EXPECT_EQ(backend->最好成绩用的颜色, Color(0, 0, 0, 1));
  EXPECT_TRUE(backend->已经解锁的颜色.empty());
  EXPECT_EQ(backend->UserData, nullptr) << "no profile before the login";
}

TEST(BackendManagerState, OnlyTheReachedServiceClearsTheInstanceWhenDestroyed) {
  Harness h(1, 1.f / 64);
  auto* first = CreateGameObject("A")->AddComponent<BackendManager>();
  auto* second = CreateGameObject("B")->AddComponent<BackendManager>();
  Destroy(first);
  h.Step();
  EXPECT_EQ(BackendManager::Instance.Get(), second);
  Destroy(second);
  h.Step();
  EXPECT_FALSE(BackendManager::Instance);
}

TEST(StoredColours, TheUnlockedListKeepsItsOrderThroughAWriteAndARead) {
  const std::string text = BackendManager::UnlockedColorsToJson({4, 0, 9});
  EXPECT_EQ(text, "[4,0,9]");
  EXPECT_EQ(text,
            oracle::RunPython(std::string("import json\nvalue = [4, 0, 9]\nprint(") + oracle::kDump + ")"));
  EXPECT_THAT(BackendManager::UnlockedColorsFromJson(text).value(), ElementsAre(4, 0, 9));
  EXPECT_EQ(BackendManager::UnlockedColorsToJson({}), "[]");
  EXPECT_THAT(BackendManager::UnlockedColorsFromJson(" [ ] ").value(), ::testing::IsEmpty());
}

TEST(StoredColours, TheBestRunKeepsRawNumbersAndGivesChannelsAboveOne) {
  const std::string text = BackendManager::BestRunColorToJson({300, 7, 15});
  EXPECT_EQ(text, "[300,7,15]");
  EXPECT_EQ(text, oracle::RunPython(std::string("import json\nvalue = [300, 7, 15]\nprint(") + oracle::kDump +
                                    ")"));
  auto numbers = BackendManager::BestRunColorFromJson(text);
  ASSERT_TRUE(numbers);
  Color c = BackendManager::BestRunColor(*numbers);
  EXPECT_EQ(c, Color(300.f / 255.f, 7.f / 255.f, 15.f / 255.f, 1.f));
  EXPECT_GT(c.r, 1.f);
}

struct BadColour {
  const char* name;
  bool bestRun;
  std::string text;
};
void PrintTo(const BadColour& c, std::ostream* os) {
  *os << c.name;
}

class StoredColoursRefused : public ::testing::TestWithParam<BadColour> {};

TEST_P(StoredColoursRefused, AreOneErrorLineNamingTheKeyAndGiveNothing) {
  LogCapture log;
  bool read = GetParam().bestRun ? BackendManager::BestRunColorFromJson(GetParam().text).has_value()
                                 : BackendManager::UnlockedColorsFromJson(GetParam().text).has_value();
  EXPECT_FALSE(read);
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0],
              ::testing::HasSubstr(GetParam().bestRun ? "\"最好成绩用的颜色\"" : "\"已经解锁的颜色\""));
}

INSTANTIATE_TEST_SUITE_P(Texts, StoredColoursRefused,
                         ::testing::Values(BadColour{"UnlockedNotJson", false, "[4,0"},
                                           BadColour{"UnlockedObject", false, R"({"0":4})"},
                                           BadColour{"UnlockedText", false, R"(["4"])"},
                                           BadColour{"UnlockedFraction", false, "[1.5]"},
                                           BadColour{"UnlockedHuge", false, "[99999999999]"},
                                           BadColour{"BestTwoNumbers", true, "[1,2]"},
                                           BadColour{"BestFourNumbers", true, "[1,2,3,4]"},
                                           BadColour{"BestNull", true, "null"},
                                           BadColour{"BestFloats", true, "[12,7,15.6]"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
