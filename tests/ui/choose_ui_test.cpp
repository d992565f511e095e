// The level-up choice on the game-scene content: the draw of the kinds, the fill of each kind, taking an
// offer, the reopening rhythm of pending levels, and the two advert rewards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game_screens_fixture.h"
#include "online/ads_service.h"
#include "test_names.h"

namespace screens_test {
namespace {

struct DrawCase {
  std::vector<float> weights;
  float r;
  ItemType kind;
};

class DrawKindTest : public ::testing::TestWithParam<DrawCase> {};

// Each weight is subtracted from r in turn, and the first that brings it to 0 or below decides the
// kind. For weights 0.2, 0.3, 0.5 and r = 0.4, the first leaves 0.2 and the second about -0.1, so
// the second kind is taken.
TEST_P(DrawKindTest, WalksTheWeightsAndNeverStepsPastTheLastKind) {
  const DrawCase& c = GetParam();
  EXPECT_EQ(ChooseUI::DrawKind(c.weights, c.r), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Weights, DrawKindTest,
                         ::testing::Values(
                             // r reaches exactly 0 on the last weight.
                             DrawCase{{0.2f, 0.3f, 0.5f}, 1.f, ItemType::添加技能},
                             // r = 0 always gives the first kind, whatever its weight.
                             DrawCase{{0.2f, 0.3f, 0.5f}, 0.f, ItemType::小球加一},
                             DrawCase{{0.f, 0.5f, 0.5f}, 0.f, ItemType::小球加一},
                             // A kind is taken when r falls to 0 or below on its weight.
                             DrawCase{{0.2f, 0.3f, 0.5f}, 0.2f, ItemType::小球加一},
                             DrawCase{{0.2f, 0.3f, 0.5f}, 0.4f, ItemType::修改属性},
                             // Weights that run out with r above 0 stop at the last kind.
                             DrawCase{{0.3f, 0.3f, 0.3f}, 0.95f, ItemType::添加技能},
                             DrawCase{{0.1f}, 0.5f, ItemType::添加技能},
                             DrawCase{{}, 0.5f, ItemType::添加技能},
                             // A fourth weight is no kind.
                             DrawCase{{0.1f, 0.1f, 0.1f, 0.7f}, 0.9f, ItemType::添加技能}),
                         [](const ::testing::TestParamInfo<DrawCase>& tp) {
                           std::string name = "R" + test_names::Number(tp.param.r) + "On";
                           if (tp.param.weights.empty()) return name + "NoWeights";
                           for (size_t i = 0; i < tp.param.weights.size(); ++i) {
                             name += (i == 0 ? "" : "And") + test_names::Number(tp.param.weights[i]);
                           }
                           return name;
                         });

class ChooseUITest : public GameScreensTest {
 protected:
  void SetUp() override { StartGame(); }
  bool Shown() { return Choose().GetGameObject().ActiveSelf(); }
  /// Opens the screen as the end of a volley does, with the pending levels given.
  void OpenWith(int pending) {
    // Opening spends one level, so OpenWith(n) leaves n - 1 pending.
    Turret().缓存等级 = pending;
    Choose().OpenChooseUI();
    ASSERT_TRUE(Shown());
  }
};

TEST_F(ChooseUITest, TheContentHoldsThreeButtonsAndTheScreenStartsHidden) {
  EXPECT_FALSE(Shown());
  ASSERT_EQ(Choose().ItemButtons.size(), 3u);
  for (const auto& b : Choose().ItemButtons) EXPECT_TRUE(b);
  ASSERT_EQ(Choose().三种东西出现概率.size(), 3u);
  float sum = 0;
  for (float w : Choose().三种东西出现概率) {
    EXPECT_GT(w, 0.f);
    sum += w;
  }
  // The weights come from the scene content. A sum of 1 matters because any shortfall silently
  // goes to the last kind.
  EXPECT_NEAR(sum, 1.f, 1e-5f);
}

TEST_F(ChooseUITest, EachKindShowsItsOwnEntries) {
  OpenWith(1);
  ItemButton& button = Button(0);
  auto* name = button.名字.Get();
  auto* desc = button.描述.Get();
  auto* icon = button.Icon.Get();
  auto* background = button.GetGameObject().GetComponent<Image>();
  ASSERT_TRUE(name && desc && icon && background);

  button.InitItemButton(ItemType::小球加一);
  EXPECT_EQ(name->text, "Ball +1");
  EXPECT_EQ(desc->text, "One more ball per volley");
  EXPECT_EQ(icon->sprite, button.Icons.at(3));
  // The colour list is shared by all the kinds: qualities start at index 0, the ball offer uses 5,
  // and the attributes follow from 6.
  EXPECT_EQ(background->color, button.Colors.at(5));

  struct Attribute {
    属性类型 type;
    const char* name;
    const char* desc;
  };
  for (const Attribute& a : {Attribute{属性类型::攻击力, "Attack +1", "Each ball's attack rises by 1"},
                             Attribute{属性类型::速度, "Speed +1", "Each ball's speed rises by 1"},
                             Attribute{属性类型::持续时间, "Duration +1", "Each ball lasts 1 longer"}}) {
    // A draw picks the attribute itself, so the helper is used to get the one under test.
    OfferAttribute(button, a.type);
    // The attribute's enum value indexes both lists, directly for the icon and shifted by 6 for
    // the colour. Reordering the enum would therefore mix up the pictures and tints.
    const size_t i = static_cast<size_t>(a.type);
    EXPECT_EQ(name->text, a.name);
    EXPECT_EQ(desc->text, a.desc);
    EXPECT_EQ(icon->sprite, button.Icons.at(i));
    EXPECT_EQ(background->color, button.Colors.at(6 + i));
  }

  // A skill item: its own texts in the profile's language, its icon, the tint of its quality; the button
  // refers to the table's item itself.
  for (int i = 0; i < 50 && button.OfferedItem() != items->ItemDatas[1]; ++i)
    button.InitItemButton(ItemType::添加技能);
  // Skill items are drawn at random, hence the redraws above, at most 50. If the wanted entry
  // never came up, the test stops here instead of comparing the texts of another item.
  ASSERT_EQ(button.OfferedItem(), items->ItemDatas[1]);
  EXPECT_EQ(name->text, "Storm");
  EXPECT_EQ(desc->text, "Storm does things");
  EXPECT_EQ(icon->sprite, items->ItemDatas[1]->Icon);
  // A quality maps to index quality - 1, so 3 gives 2.
  EXPECT_EQ(background->color, button.Colors.at(2)) << "quality 3";

  Profile().语言枚举 = 语言枚举::中文;
  // The language is read when a button is filled, so the change shows only after this new fill.
  button.InitItemButton(ItemType::小球加一);
  EXPECT_EQ(name->text, "小球+1");
}

TEST_F(ChooseUITest, AKindOutsideTheThreeIsAnArgumentErrorAndFillsNothing) {
  OpenWith(1);
  Button(0).InitItemButton(ItemType::小球加一);
  // Marks the button as taken, so the last check can tell whether the failed fill had already
  // reset that mark.
  Button(0).TakeOffer();
  const std::string before = Button(0).名字->text;
  try {
    Button(0).InitItemButton(static_cast<ItemType>(3));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("itemType"));
  }
  EXPECT_EQ(Button(0).名字->text, before);
  EXPECT_TRUE(Button(0).Chosen()) << "not made available again";
}

TEST_F(ChooseUITest, WithoutAnItemTableASkillOfferBecomesABallOffer) {
  // Removed before the screen opens, so the opening draw also runs without a table.
  config->ItemConfig = nullptr;
  OpenWith(1);
  LogCapture log;
  Button(0).InitItemButton(ItemType::添加技能);
  Button(0).InitItemButton(ItemType::添加技能);
  EXPECT_EQ(Button(0).OfferedType(), ItemType::小球加一);
  EXPECT_EQ(Button(0).名字->text, "Ball +1");
  EXPECT_EQ(log.Errors().size(), 1u) << "said once, not at every draw";
}

TEST_F(ChooseUITest, TakingEachKindChangesTheTurret) {
  OpenWith(1);
  炮台& turret = Turret();
  Button(0).InitItemButton(ItemType::小球加一);
  Button(0).ChooseItem();
  EXPECT_EQ(turret.小球个数, 2);
  // Two balls with an attack of 3 each.
  EXPECT_EQ(turret.AllDamage, 6) << "the damage figure is recomputed";

  for (属性类型 a : {属性类型::攻击力, 属性类型::速度, 属性类型::持续时间}) {
    const 小球属性 before = turret.小球属性;
    // The refill also makes button 1 available again, without which the second and third passes
    // would take nothing. The snapshot above is renewed each time, so each pass proves that one
    // value rose by 1 and the other two stayed.
    OfferAttribute(Button(1), a);
    Button(1).ChooseItem();
    EXPECT_EQ(turret.小球属性.攻击力, before.攻击力 + (a == 属性类型::攻击力 ? 1 : 0));
    EXPECT_EQ(turret.小球属性.速度, before.速度 + (a == 属性类型::速度 ? 1 : 0));
    EXPECT_EQ(turret.小球属性.持续时间, before.持续时间 + (a == 属性类型::持续时间 ? 1.f : 0.f));
  }
  // The attack went from 3 to 4, and two balls give 8; speed and duration don't enter the figure.
  EXPECT_EQ(turret.AllDamage, 8);

  Button(2).InitItemButton(ItemType::添加技能);
  const std::shared_ptr<ItemData> item = Button(2).OfferedItem();
  ASSERT_NE(item, nullptr);
  Button(2).ChooseItem();
  EXPECT_EQ(CopiesInTemplate(*item), 1u);
  // The draw may give either item, so the two counts are added: exactly one row must exist.
  EXPECT_EQ(Strip().Rows().count("Spark") + Strip().Rows().count("Storm"), 1u) << "the item joins the strip";
}

TEST_F(ChooseUITest, ClickingTheSameButtonTwiceInOneDrawTakesItOnce) {
  OpenWith(1);
  Button(0).InitItemButton(ItemType::小球加一);
  Tap(Button(0).GetGameObject());
  EXPECT_EQ(Turret().小球个数, 2);
  EXPECT_FALSE(Shown()) << "taking an offer closes the screen";
  // Calls the handler directly, since the hidden button can no longer be tapped. The offer is
  // already marked as taken, so the count stays at 2.
  Button(0).ChooseItem();
  EXPECT_EQ(Turret().小球个数, 2);
}

TEST_F(ChooseUITest, WithoutAPendingLevelATakenOfferHidesTheScreenForGood) {
  OpenWith(1);
  EXPECT_EQ(Turret().缓存等级, 0);
  Button(0).ChooseItem();
  EXPECT_FALSE(Shown());
  // Two seconds, far beyond the 0.1 s after which a further offer would appear.
  h.Step(120);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Turret().缓存等级, 0);
}

TEST_F(ChooseUITest, TwoPendingLevelsAtTheEndOfAVolleyComeOneAfterTheOther) {
  Turret().小球属性.持续时间 = -15;  // the ball dies in its first frame
  Turret().缓存等级 = 2;
  const int rows = Spawner().num;
  Turret().开火();
  // The spawner's new row marks the end of the volley, which is also when the first offer is due.
  ASSERT_TRUE(StepUntil([&] { return Spawner().num == rows + 1; }, 60));
  EXPECT_TRUE(Shown()) << "the first offer at once";
  EXPECT_EQ(Turret().缓存等级, 1);
  Button(1).ChooseItem();
  EXPECT_FALSE(Shown());
  // Five frames are about 0.083 s, just short of the delay of six; the next line allows up to
  // three more to absorb rounding.
  h.Step(5);
  EXPECT_FALSE(Shown()) << "not before 0.1 s";
  EXPECT_TRUE(StepUntil([&] { return Shown(); }, 3)) << "the second offer 0.1 s later";
  EXPECT_EQ(Turret().缓存等级, 0);
}

TEST_F(ChooseUITest, AnOpeningWhileAnOfferIsShownSpendsAnotherLevelAndReplacesTheOffer) {
  Choose().三种东西出现概率 = {1, 0, 0};
  OpenWith(2);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Button(i).OfferedType(), ItemType::小球加一);
  // The first two weights are 0, so any r above 0 walks on to the third kind. All three buttons
  // must change, which shows that the second opening drew again.
  Choose().三种东西出现概率 = {0, 0, 1};
  Choose().OpenChooseUI();
  EXPECT_EQ(Turret().缓存等级, 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Button(i).OfferedType(), ItemType::添加技能);
}

TEST_F(ChooseUITest, ATakenButtonHidesItselfUnlessRedrawnWithinAFifthOfASecond) {
  OpenWith(1);
  GameObject& taken = Button(0).GetGameObject();
  Button(0).TakeOffer();
  // Eleven frames are about 0.183 s, one short of the 0.2 s after which the button hides.
  h.Step(11);
  EXPECT_TRUE(taken.ActiveSelf());
  EXPECT_TRUE(StepUntil([&] { return !taken.ActiveSelf(); }, 3)) << "hidden 0.2 s after it was taken";

  Choose().RefreshItem();
  Button(1).TakeOffer();
  h.Step(3);
  Choose().RefreshItem();
  // Half a second, well past the moment at which the hiding started by TakeOffer would have
  // struck. The redraw has to cancel it, or a fresh offer would vanish from the screen.
  h.Step(30);
  EXPECT_TRUE(Button(1).GetGameObject().ActiveSelf()) << "a redraw in between keeps it shown";
  EXPECT_FALSE(Button(1).Chosen());
}

TEST_F(ChooseUITest, ARedrawSpendsNoLevelAndMakesEveryButtonAvailableAgain) {
  OpenWith(3);
  ASSERT_EQ(Turret().缓存等级, 2);
  Button(0).InitItemButton(ItemType::小球加一);
  Button(0).ChooseItem();
  ASSERT_FALSE(Shown());
  // The redraw reward, as a finished advert runs it.
  Choose().RefreshItem();
  EXPECT_TRUE(Shown());
  // Opening took the count from 3 to 2, and the redraw shows the screen again without touching it.
  EXPECT_EQ(Turret().缓存等级, 2);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(Button(i).Chosen()) << i;
    EXPECT_TRUE(Button(i).GetGameObject().ActiveSelf()) << i;
  }
  Button(0).InitItemButton(ItemType::小球加一);
  Button(0).ChooseItem();
  // One ball at the start, one from the first take and one from the redrawn button.
  EXPECT_EQ(Turret().小球个数, 3) << "the redrawn button can be taken";
}

TEST_F(ChooseUITest, ATakeAllTakesEveryOfferAndClosesOnce) {
  OpenWith(4);
  ASSERT_EQ(Turret().缓存等级, 3);
  Button(0).InitItemButton(ItemType::小球加一);
  Button(1).InitItemButton(ItemType::小球加一);
  OfferAttribute(Button(2), 属性类型::攻击力);
  // The take-all reward, as a finished advert runs it.
  Choose().TakeAll();
  // 1 + 2 balls and an attack of 3 + 1 give the 12 checked below.
  EXPECT_EQ(Turret().小球个数, 3);
  EXPECT_EQ(Turret().小球属性.攻击力, 4);
  EXPECT_EQ(Turret().AllDamage, 12);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(StepUntil([&] { return Shown(); }, 8)) << "the next offer 0.1 s later";
  // Three offers were taken, so three separate closings would each schedule a reopening. The extra
  // half second gives such repeats time to happen: the count would then fall below 2.
  h.Step(30);
  EXPECT_EQ(Turret().缓存等级, 2) << "one reopening, one level";
}

TEST_F(ChooseUITest, ATakeAllSkipsAButtonAlreadyTaken) {
  OpenWith(1);
  for (size_t i = 0; i < 3; ++i) Button(i).InitItemButton(ItemType::小球加一);
  Button(1).TakeOffer();
  Choose().TakeAll();
  // One ball at the start, one from TakeOffer and two from the remaining buttons. Taking button 1
  // again would give 5.
  EXPECT_EQ(Turret().小球个数, 4);
}

TEST_F(ChooseUITest, AnAttributeOfferForDurationPassesTheTruncatedRunColourToTheUnlock) {
  Turret().小球属性.持续时间 = 20.5f;
  OpenWith(1);
  OfferAttribute(Button(0), 属性类型::持续时间);
  Button(0).ChooseItem();
  EXPECT_FLOAT_EQ(Turret().小球属性.持续时间, 21.5f);
  // (3, 10, 21) is the table's entry 1: the duration counted in whole units.
  EXPECT_EQ(backend->已经解锁的颜色, std::vector<int>{1});
  EXPECT_EQ(GameManager::Instance()->新解锁颜色, 1);
}

TEST_F(ChooseUITest, AnOfferDrawnBeforeTheScreensFirstFrameIsKept) {
  // A screen whose object was hidden right after it woke: its first frame comes when it is first shown.
  GameObject* go = h.GetScene().CreateGameObject("EarlyChooseUI");
  go->AddComponent<ChooseUI>();
  go->SetActive(false);
  Turret().缓存等级 = 1;
  ChooseUI::Instance()->OpenChooseUI();
  ASSERT_TRUE(go->ActiveSelf());
  h.Step(30);
  EXPECT_TRUE(go->ActiveSelf()) << "the offer that spent the level stays up";
  EXPECT_EQ(Turret().缓存等级, 0);
}

TEST_F(ChooseUITest, ATurretWithoutPendingLevelsOrNoTurretOpensNothing) {
  Choose().OpenChooseUI();
  EXPECT_FALSE(Shown());
  Destroy(&Turret().GetGameObject());
  // The turret is gone only after this step; the second opening then has to cope with finding
  // none.
  h.Step(1);
  Choose().OpenChooseUI();
  EXPECT_FALSE(Shown());
}

// Through the advertising front: a finished view runs the reward, a skipped one nothing.
class ChooseUIAdvertTest : public ChooseUITest {};

TEST_F(ChooseUIAdvertTest, TheRedrawButtonRedrawsOnlyAfterAFinishedView) {
  OpenWith(2);
  Button(0).InitItemButton(ItemType::小球加一);
  Button(0).TakeOffer();
  ASSERT_NO_FATAL_FAILURE(MakeAdvertFrontReady(ShowResult::Skipped));
  Choose().AdsRefresh();
  h.Step(3);
  EXPECT_TRUE(Button(0).Chosen()) << "a skipped view gives nothing";
  AdsService::Get().SetHeadlessOutcome(ShowResult::Finished);
  h.Step(static_cast<int64_t>(AdsService::kLoadSeconds * 60) + 2);
  Tap(*InScene("AdsRefresh"));
  h.Step(3);
  EXPECT_FALSE(Button(0).Chosen()) << "redrawn";
  EXPECT_EQ(Turret().缓存等级, 1);
}

TEST_F(ChooseUIAdvertTest, TheTakeAllButtonTakesEverythingAfterAFinishedView) {
  OpenWith(1);
  for (size_t i = 0; i < 3; ++i) Button(i).InitItemButton(ItemType::小球加一);
  ASSERT_NO_FATAL_FAILURE(MakeAdvertFrontReady(ShowResult::Finished));
  Tap(*InScene("GetAll"));
  h.Step(3);
  EXPECT_EQ(Turret().小球个数, 4);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace screens_test
