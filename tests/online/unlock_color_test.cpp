// BackendManager::UnlockColor: the colour key from the low bytes, the count of the game, the prompt and its
// sequence, the unlocked list and its write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/ui/contrast.h"
#include "gameplay/game_manager.h"
#include "online_fixture.h"
#include "test_names.h"

namespace online_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Alpha is fixed at 255 because the table is looked up by the whole Color32, alpha included.
AchievementsStruct Colour(uint8_t r, uint8_t g, uint8_t b, LocalizedTexts names) {
  return {Color32{r, g, b, 255}, std::move(names)};
}

// The table and the game scene are left to the tests, since some of them need one to be missing or
// the unlocked list to be set before the table is built. The turret pointer stays null until a
// test stores the result of MakeGameScene.
class UnlockColorTest : public OnlineTest {
 protected:
  UnlockColorTest() {
    service = LogIn("unlock-colour-device");
    h.Step(5);
    recorder->sent.clear();
  }
  // The position of an entry is the index that goes into the unlocked list: Teal is 0, Ember 1,
  // Nameless 2. Reordering the entries changes the numbers the tests expect.
  void MakeTable() {
    table = MakeColourTable({
        Colour(10, 20, 30, {{语言枚举::中文, "青"}, {语言枚举::English, "Teal"}}),
        Colour(44, 7, 15,
               {{语言枚举::中文, "余烬"}, {语言枚举::English, "Ember"}, {语言枚举::日本語, "残り火"}}),
        Colour(5, 5, 5, {{语言枚举::None, "无名"}, {语言枚举::English, "Nameless"}}),
    });
  }
  // Needs the turret: call it only after MakeGameScene, and not once the scene has been destroyed.
  GameObject* Prompt() { return turret->解锁提示.Get(); }
  std::string PromptText() {
    return Prompt()->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>()->text;
  }
  /// The texts of the unlocked-list writes, in order.
  std::vector<std::string> ListWrites() {
    // Checks the permission of each write on the way, and throws if an UpdateUserData request
    // carries no unlocked list.
    std::vector<std::string> out;
    for (const json& w : recorder->Of("UpdateUserData")) {
      EXPECT_EQ(w["permission"], "private");
      out.push_back(w["data"].at("已经解锁的颜色").get<std::string>());
    }
    return out;
  }
  // The product is cut to whole frames, so 0.1 s is 6 frames and not 6.4. Sums of short steps
  // therefore fall slightly short of the times written beside them.
  void StepSeconds(float seconds) { h.Step(static_cast<int64_t>(seconds * 64)); }

  BackendManager* service = nullptr;
  std::shared_ptr<AchievementsData> table;
  炮台* turret = nullptr;
};

// 300 - 256 = 44, so the run colour 300, 7, 15 meets the Ember entry 44, 7, 15 at index 1. The
// prompt image shows the wrapped colour, with red 44 / 255.
TEST_F(UnlockColorTest, ARunColourAbove255WrapsToItsLowByteAndUnlocksThatColour) {
  MakeTable();
  turret = MakeGameScene(300, 7, 15.6f);
  service->UserData->语言枚举 = 语言枚举::English;
  service->UnlockColor(300, 7, 15);

  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 1);
  EXPECT_TRUE(Prompt()->ActiveSelf());
  EXPECT_EQ(Prompt()->GetComponent<Image>()->color, Color(44 / 255.f, 7 / 255.f, 15 / 255.f, 1));
  EXPECT_EQ(PromptText(), "Ember");
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(1));
  // The table entry and the service's list both record the unlock and have to agree.
  const CheckStruct& entry = table->CheckDic.at(Color32{44, 7, 15, 255});
  EXPECT_EQ(entry.Index, 1);
  EXPECT_TRUE(entry.BUnLock);
  EXPECT_THAT(ListWrites(), ElementsAre("[1]")) << "sent in the same call, before the prompt has moved";
}

// The unnamed namespace keeps this type apart from the NameCase of the profile tests, which lives
// in the same outer namespace.
struct NameCase {
  const char* name;
  语言枚举 language;
  int r, g, b;
  const char* shown;
};
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class UnlockPromptName : public UnlockColorTest, public ::testing::WithParamInterface<NameCase> {};

// The name is looked up in the profile language first and in English when the entry has none. None
// counts as a language of its own: Ember has no name for it and falls back, Nameless has one and
// shows it.
TEST_P(UnlockPromptName, IsTheColoursNameInTheProfileLanguageElseInEnglish) {
  MakeTable();
  turret = MakeGameScene(1, 1, 1);
  service->UserData->语言枚举 = GetParam().language;
  service->UnlockColor(GetParam().r, GetParam().g, GetParam().b);
  EXPECT_EQ(PromptText(), GetParam().shown);
}

// In the last case 10 - 256 = -246 has the low byte 10 and 20 + 512 = 532 has the low byte 20,
// which gives the Teal entry 10, 20, 30.
INSTANTIATE_TEST_SUITE_P(
    Languages, UnlockPromptName,
    ::testing::Values(NameCase{"Japanese", 语言枚举::日本語, 44, 7, 15, "残り火"},
                      NameCase{"KoreanFallsBackToEnglish", 语言枚举::한국어, 44, 7, 15, "Ember"},
                      NameCase{"NoLanguageYetFallsBackToEnglish", 语言枚举::None, 44, 7, 15, "Ember"},
                      NameCase{"NoLanguageYetWithANameForIt", 语言枚举::None, 5, 5, 5, "无名"},
                      NameCase{"NegativeNumbersWrapToo", 语言枚举::中文, 10 - 256, 20 + 512, 30, "青"}),
    [](const auto& p) { return std::string(p.param.name); });

struct NothingCase {
  const char* name;
  std::vector<int> restored;  // the unlocked list the login restored before the table was built
  int r, g, b;
};
void PrintTo(const NothingCase& c, std::ostream* os) {
  *os << c.name;
}

class UnlockDoesNothing : public UnlockColorTest, public ::testing::WithParamInterface<NothingCase> {};

// The list has to be set before MakeTable, because an entry counts as unlocked from the indices
// present when the table is built. The frames at the end would bring out a write sent late.
TEST_P(UnlockDoesNothing, NoCountNoPromptNoWrite) {
  service->已经解锁的颜色 = GetParam().restored;
  MakeTable();
  turret = MakeGameScene(1, 1, 1);
  service->UnlockColor(GetParam().r, GetParam().g, GetParam().b);
  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 0);
  EXPECT_FALSE(Prompt()->ActiveSelf());
  EXPECT_EQ(service->已经解锁的颜色, GetParam().restored);
  h.Step(2);
  EXPECT_THAT(recorder->sent, IsEmpty());
}

// The restored list {2, 0} contains index 0, the entry 10, 20, 30. The other case misses that
// entry by one in blue, so a near colour is not enough.
INSTANTIATE_TEST_SUITE_P(Cases, UnlockDoesNothing,
                         ::testing::Values(NothingCase{"AlreadyUnlockedInAnEarlierRun", {2, 0}, 10, 20, 30},
                                           NothingCase{"NotInTheTable", {}, 10, 20, 31}),
                         [](const auto& p) { return std::string(p.param.name); });

// The list keeps the order of unlocking, 1 before 0, and each write carries the whole list. The
// repeated call adds neither a count nor a third write.
TEST_F(UnlockColorTest, TwoColoursInOneGameCountTwoAndTheSecondWriteCarriesBoth) {
  MakeTable();
  turret = MakeGameScene(1, 1, 1);
  service->UnlockColor(44, 7, 15);
  StepSeconds(4);
  service->UnlockColor(10, 20, 30);
  service->UnlockColor(10, 20, 30);  // again: already unlocked now
  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 2);
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(1, 0));
  EXPECT_THAT(ListWrites(), ElementsAre("[1]", "[1,0]"));
}

// Prompt() is not called here, as the turret pointer is still null.
TEST_F(UnlockColorTest, WithoutATurretThereIsNoPromptButTheUnlockIsDone) {
  MakeTable();
  service->UnlockColor(44, 7, 15);
  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 1);
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(1));
  EXPECT_THAT(ListWrites(), ElementsAre("[1]"));
}

TEST_F(UnlockColorTest, AHolderWithoutTablesUnlocksNothing) {
  // No content holds the tables: the manager base makes a holder without any.
  service->UnlockColor(44, 7, 15);
  EXPECT_THAT(service->已经解锁的颜色, IsEmpty());
  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 0);
  h.Step(2);
  EXPECT_THAT(recorder->sent, IsEmpty());
}

// Follows one sequence from rest to rest: scale above 1 while popping, still at height 300, rising
// but short of 400, then hidden and back at 300. The steps add up to 222 frames, just under 3.5 s.
TEST_F(UnlockColorTest, ThePromptPopsStaysRisesAndDropsBackHidden) {
  MakeTable();
  turret = MakeGameScene(1, 1, 1);
  Transform& t = turret->解锁提示->GetTransform();
  service->UnlockColor(44, 7, 15);
  StepSeconds(0.1f);
  EXPECT_GT(t.LocalScale().x, 1.f) << "popping up";
  StepSeconds(0.4f);  // 0.5 s
  EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(t.LocalPosition().y, 300);
  StepSeconds(1.5f);  // 2.0 s
  EXPECT_EQ(t.LocalPosition().y, 300) << "still until about 2.15 s";
  StepSeconds(0.7f);  // 2.7 s
  EXPECT_GT(t.LocalPosition().y, 300);
  EXPECT_LT(t.LocalPosition().y, 400);
  EXPECT_TRUE(Prompt()->ActiveSelf());
  StepSeconds(0.8f);  // 3.5 s
  EXPECT_FALSE(Prompt()->ActiveSelf());
  EXPECT_EQ(t.LocalPosition().y, 300) << "back where it rests";
}

// The second unlock comes at 166 frames, about 2.6 s, when the prompt is already rising. It must
// go back to 300 at once; starting from the raised height would make the prompt drift upwards with
// each interruption.
TEST_F(UnlockColorTest, ASecondUnlockDuringTheRiseStartsTheSequenceAgainFromWhereThePromptRests) {
  MakeTable();
  turret = MakeGameScene(1, 1, 1);
  Transform& t = turret->解锁提示->GetTransform();
  service->UnlockColor(44, 7, 15);
  StepSeconds(2.6f);
  ASSERT_GT(t.LocalPosition().y, 300);
  service->UnlockColor(10, 20, 30);
  EXPECT_EQ(t.LocalPosition().y, 300);
  EXPECT_EQ(PromptText(), "Teal");
  // 89 more frames make about 4 s since the first unlock but only 1.4 s since the second, so a
  // prompt hidden now would be the work of the first sequence.
  StepSeconds(1.4f);  // when the first sequence would have ended
  EXPECT_TRUE(Prompt()->ActiveSelf()) << "the first sequence no longer hides it";
  EXPECT_EQ(t.LocalPosition().y, 300);
  StepSeconds(2.5f);
  EXPECT_FALSE(Prompt()->ActiveSelf());
  EXPECT_EQ(t.LocalPosition().y, 300);
}

class UnlockThenGiveUp : public UnlockColorTest, public ::testing::WithParamInterface<float> {};

TEST_P(UnlockThenGiveUp, TheRestOfTheSequenceFindsNoPromptAndDoesNothing) {
  MakeTable();
  turret = MakeGameScene(1, 1, 1);
  service->UnlockColor(44, 7, 15);
  StepSeconds(GetParam());
  LogCapture log;
  Destroy(&turret->GetTransform().Parent()->GetGameObject());
  StepSeconds(4);
  EXPECT_FALSE(炮台::Instance());
  EXPECT_THAT(log.Errors(), IsEmpty());
  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 1);
  EXPECT_THAT(service->已经解锁的颜色, ElementsAre(1));
  EXPECT_THAT(ListWrites(), SizeIs(1));
}

// Whilst popping, while waiting for the delayed rise, and during the rise.
INSTANTIATE_TEST_SUITE_P(Moments, UnlockThenGiveUp, ::testing::Values(0.1f, 1.f, 2.5f),
                         [](const ::testing::TestParamInfo<float>& tp) {
                           return "After" + test_names::Number(tp.param) + "Seconds";
                         });

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

// The prompt's name is drawn dark on a light colour and light on a dark one, readable on every colour of the
// game's own achievement table as on the extremes.
TEST_F(UnlockColorTest, ThePromptsTextContrastsWithEveryUnlockedColour) {
  AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  auto authored =
      std::dynamic_pointer_cast<AchievementsData>(AssetCatalog::LoadNow("tables/achievements.json"));
  ASSERT_TRUE(authored);
  std::vector<AchievementsStruct> colours = authored->AchievementsConfigs;
  colours.push_back(Colour(255, 255, 255, {{语言枚举::English, "White"}}));
  colours.push_back(Colour(255, 230, 60, {{语言枚举::English, "Yellow"}}));
  colours.push_back(Colour(0, 0, 0, {{语言枚举::English, "Black"}}));
  table = MakeColourTable(colours);
  turret = MakeGameScene(0, 0, 0);
  service->UserData->语言枚举 = 语言枚举::English;
  for (const AchievementsStruct& colour : colours) {
    const Color32 c = colour.Color;
    service->UnlockColor(c.r, c.g, c.b);
    Color background = Prompt()->GetComponent<Image>()->color;
    Color text = Prompt()->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>()->color;
    EXPECT_GE(Contrast::Ratio(text, background), 4.5f)
        << colour.Names.at(语言枚举::English) << " (" << int(c.r) << "," << int(c.g) << "," << int(c.b)
        << ")";
  }
  EXPECT_EQ(service->已经解锁的颜色.size(), colours.size()) << "every colour of the table unlocked once";
}

}  // namespace
}  // namespace online_test
