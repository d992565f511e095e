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
  EXPECT_EQ(BackendManager::Instance(), backend);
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
  EXPECT_EQ(BackendManager::Instance(), second);
  Destroy(second);
  h.Step();
  EXPECT_FALSE(BackendManager::Instance());
}

TEST(StoredColours, TheUnlockedListKeepsItsOrderThroughAWriteAndARead) {
  const std::string text = BackendManager::UnlockedColorsToJson({4, 0, 9});
  EXPECT_EQ(text, "[4,0,9]");
  EXPECT_EQ(text,
            oracle::RunPython(std::string("import json\nvalue = [4, 0, 9]\nprint(") + oracle::kDump + ")"));
  EXPECT_THAT(BackendManager::UnlockedColorsFromJson(text).value.value(), ElementsAre(4, 0, 9));
  EXPECT_EQ(BackendManager::UnlockedColorsToJson({}), "[]");
  EXPECT_THAT(BackendManager::UnlockedColorsFromJson(" [ ] ").value.value(), ::testing::IsEmpty());
}

TEST(StoredColours, TheBestRunKeepsRawNumbersAndGivesChannelsAboveOne) {
  const std::string text = BackendManager::BestRunColorToJson({300, 7, 15});
  EXPECT_EQ(text, "[300,7,15]");
  EXPECT_EQ(text, oracle::RunPython(std::string("import json\nvalue = [300, 7, 15]\nprint(") + oracle::kDump +
                                    ")"));
  auto numbers = BackendManager::BestRunColorFromJson(text);
  ASSERT_TRUE(numbers.value);
  EXPECT_TRUE(numbers.intact);
  Color c = BackendManager::BestRunColor(*numbers.value);
  EXPECT_EQ(c, Color(300.f / 255.f, 7.f / 255.f, 15.f / 255.f, 1.f));
  EXPECT_GT(c.r, 1.f);
}

// A stored colour value that cannot be read whole: what can be used is kept, the rest is named in one line.
struct DamagedColour {
  const char* name;
  bool bestRun;
  std::string text;
  /// What the reader gives: the kept indexes, or the three numbers; none for a text that is no array.
  std::optional<std::vector<int>> kept;
  bool intact;
};
void PrintTo(const DamagedColour& c, std::ostream* os) {
  *os << c.name;
}

class StoredColoursDamaged : public ::testing::TestWithParam<DamagedColour> {};

TEST_P(StoredColoursDamaged, KeepWhatCanBeUsedAndNameTheRestInOneErrorLine) {
  const DamagedColour& c = GetParam();
  LogCapture log;
  std::optional<std::vector<int>> kept;
  bool intact = false;
  if (c.bestRun) {
    auto read = BackendManager::BestRunColorFromJson(c.text);
    if (read.value) kept = std::vector<int>(read.value->begin(), read.value->end());
    intact = read.intact;
  } else {
    auto read = BackendManager::UnlockedColorsFromJson(c.text);
    kept = read.value;
    intact = read.intact;
  }
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(intact, c.intact) << "a text that is not read whole is kept before it is written over";
  ASSERT_THAT(log.Errors(), SizeIs(1));
  EXPECT_THAT(log.Errors()[0],
              ::testing::HasSubstr(c.bestRun ? "\"最好成绩用的颜色\"" : "\"已经解锁的颜色\""));
}

using Kept = std::vector<int>;

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredColoursDamaged,
    ::testing::Values(DamagedColour{"UnlockedCutOff", false, "[4,0", Kept{4}, false},
                      DamagedColour{"UnlockedObject", false, R"({"0":4})", std::nullopt, false},
                      DamagedColour{"UnlockedText", false, R"([4,"5",9])", Kept{4, 9}, false},
                      DamagedColour{"UnlockedFraction", false, "[1.5,2]", Kept{2}, false},
                      DamagedColour{"UnlockedBeyondInt32", false, "[99999999999,3]", Kept{3}, false},
                      DamagedColour{"UnlockedBeyondDouble", false, "[4,1e400,9]", Kept{4, 9}, false},
                      DamagedColour{"UnlockedNegative", false, "[4,-1,0]", Kept{4, 0}, false},
                      DamagedColour{"UnlockedRepeatsOnly", false, "[4,4,0,4]", Kept{4, 0}, true},
                      DamagedColour{"UnlockedTextAfterTheEnd", false, "[3,0,1]]", Kept{3, 0, 1}, false},
                      DamagedColour{"BestTwoNumbers", true, "[1,2]", Kept{1, 2, 0}, false},
                      DamagedColour{"BestFourNumbers", true, "[1,2,3,4]", Kept{1, 2, 3}, false},
                      DamagedColour{"BestNull", true, "null", std::nullopt, false},
                      DamagedColour{"BestFraction", true, "[12,7,15.6]", Kept{12, 7, 0}, false},
                      DamagedColour{"BestBeyondDouble", true, "[300,1e400,15]", Kept{300, 0, 15}, false},
                      DamagedColour{"BestCutOff", true, "[300,7,1", Kept{300, 7, 0}, false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
