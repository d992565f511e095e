// The initial-bonus panel: the free points worked out when it is shown, the plus and minus buttons, and the
// bonus that hiding it adds to the turret's ball template.
#include "ui/initial_bonus_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "core/event_manager.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "gameplay/turret.h"
#include "online/backend_manager.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Tests prepare the stored list in UserData first and then drive the panel through its active
// state: Show works out the free points, the plus and minus methods move points between the free
// pool and the stored list, and Hide adds the list to the turret's ball template. That order
// matters because a list assigned after Show would miss the calculation made on showing.
class BonusPanelTest : public ::testing::Test {
 protected:
  BonusPanelTest() {
    EventManager::RemoveAllEvents();
    backend = CreateGameObject("services")->AddComponent<BackendManager>();
    backend->UserData = std::make_shared<UserData>();
    // The panel sits hidden until it is opened, as in the main content.
    GameObject* go = CreateGameObject("BonusPanel");
    // Deactivated before the panel component is added, so what the panel does on being shown waits
    // for Show, after the test has set its stored list.
    go->SetActive(false);
    go->AddComponent<Image>()->color = {0, 0, 0, 1};
    panel = go->AddComponent<初始加成UI>();
    // Both the free count and the bars derive from this total: free is 10 minus the sum of the
    // list, and 3 points fill a bar to 3 / 10 = 0.3.
    panel->最大点数 = 10;
    free = CreateGameObject("Free", &go->GetTransform())->AddComponent<Text>();
    panel->剩余 = free;
    for (size_t i = 0; i < 3; ++i) {
      GameObject* bar = CreateGameObject("Bar", &go->GetTransform());
      bars[i] = bar->AddComponent<Image>();
      // A fill that no allocation in these tests produces, so a bar the panel left alone can be
      // told from one it wrote.
      bars[i]->fillAmount = 0.7f;
      values[i] = CreateGameObject("Value", &bar->GetTransform())->AddComponent<Text>();
      // The position in texts is the attribute index: 0 攻击力, 1 速度, 2 持续时间. The panel is handed the
      // texts but not the bars, so each text has to sit below its bar for the fill to be reached.
      panel->texts.emplace_back(values[i]);
    }
  }

  void Show() { panel->GetGameObject().SetActive(true); }
  void Hide() { panel->GetGameObject().SetActive(false); }
  // A missing list and an empty one both come back as an empty vector here.
  std::vector<int32_t> Stored() const { return backend->UserData->初始加成.value_or(std::vector<int32_t>{}); }
  std::array<std::string, 3> Texts() const { return {values[0]->text, values[1]->text, values[2]->text}; }

  炮台* MakeTurret() {
    GameObject* go = CreateGameObject("炮台");
    // Holds back waking until the function returns, so the turret wakes with the values below
    // already in its template.
    Scene::WakeBatch batch(h.GetScene());
    auto* turret = go->AddComponent<炮台>();
    turret->小球属性.攻击力 = 3;
    turret->小球属性.速度 = 10;
    turret->小球属性.持续时间 = 20.5f;
    turret->小球个数 = 2;
    return turret;
  }

  Harness h{1};
  BackendManager* backend = nullptr;
  初始加成UI* panel = nullptr;
  Text* free = nullptr;
  std::array<Image*, 3> bars{};
  std::array<Text*, 3> values{};
};

TEST_F(BonusPanelTest, AnEmptyStoredListShowsAllPointsFreeAndBecomesThreeZeros) {
  Show();
  EXPECT_EQ(free->text, "10");
  EXPECT_THAT(Texts(), ElementsAre("0", "0", "0"));
  EXPECT_THAT(Stored(), ElementsAre(0, 0, 0));
  // The fill bars are left as they were.
  EXPECT_FLOAT_EQ(bars[0]->fillAmount, 0.7f);
}

TEST_F(BonusPanelTest, AMissingStoredListIsTreatedAsAnEmptyOne) {
  backend->UserData->初始加成.reset();
  Show();
  EXPECT_EQ(free->text, "10");
  EXPECT_THAT(Stored(), ElementsAre(0, 0, 0));
}

TEST_F(BonusPanelTest, AStoredAllocationShowsItsFreePointsAndFillBars) {
  backend->UserData->初始加成 = std::vector<int32_t>{3, 2, 0};
  Show();
  EXPECT_EQ(free->text, "5");
  EXPECT_THAT(Texts(), ElementsAre("3", "2", "0"));
  EXPECT_FLOAT_EQ(bars[0]->fillAmount, 0.3f);
  EXPECT_FLOAT_EQ(bars[1]->fillAmount, 0.2f);
  EXPECT_FLOAT_EQ(bars[2]->fillAmount, 0.f);
}

// 4 + 4 leaves 2 of 10 points free, so the first two presses take 速度 from 4 to 6 and the other
// three are refused.
TEST_F(BonusPanelTest, PlusPressesStopWhenNoFreePointIsLeft) {
  backend->UserData->初始加成 = std::vector<int32_t>{4, 4, 0};
  Show();
  for (int i = 0; i < 5; ++i) panel->加速度();
  EXPECT_THAT(Stored(), ElementsAre(4, 6, 0));
  EXPECT_EQ(free->text, "0");
  EXPECT_EQ(values[1]->text, "6");
  EXPECT_FLOAT_EQ(bars[1]->fillAmount, 0.6f);
}

// Index 0 goes from 1 to 0 and refuses the second press; index 1 is already 0. Free points end at
// 10 - 2 = 8.
TEST_F(BonusPanelTest, MinusPressesReturnPointsAndStopAtZero) {
  backend->UserData->初始加成 = std::vector<int32_t>{1, 0, 2};
  Show();
  panel->减初始数值(0);
  panel->减初始数值(0);
  panel->减初始数值(1);
  EXPECT_THAT(Stored(), ElementsAre(0, 0, 2));
  EXPECT_EQ(free->text, "8");
  EXPECT_EQ(values[0]->text, "0");
}

// 10 - 13 gives -3, and plus is refused while the count is below 1. Four minus presses take 8 down
// to 4, which leaves 10 - 9 = 1 point for the last plus.
TEST_F(BonusPanelTest, AnOverAllocatedListShowsNegativeFreePointsUntilMinusPressesBringThemBack) {
  backend->UserData->初始加成 = std::vector<int32_t>{8, 5, 0};
  Show();
  EXPECT_EQ(free->text, "-3");
  panel->加初始数值(2);
  EXPECT_THAT(Stored(), ElementsAre(8, 5, 0));
  for (int i = 0; i < 4; ++i) panel->减初始数值(0);
  EXPECT_EQ(free->text, "1");
  panel->加初始数值(2);
  EXPECT_THAT(Stored(), ElementsAre(4, 5, 1));
  EXPECT_EQ(free->text, "0");
}

// Showing pads the list to three entries, which is what lets the 持续时间 button write index 2 of a
// list stored with one entry.
TEST_F(BonusPanelTest, AShortStoredListReadsItsMissingAttributesAsZero) {
  backend->UserData->初始加成 = std::vector<int32_t>{2};
  Show();
  EXPECT_EQ(free->text, "8");
  EXPECT_THAT(Stored(), ElementsAre(2, 0, 0));
  panel->加持续时间();
  EXPECT_THAT(Stored(), ElementsAre(2, 0, 1));
}

TEST_F(BonusPanelTest, AnAttributeOutsideTheThreeIsOneErrorLineAndChangesNothing) {
  Show();
  // Capturing starts after Show, so the two errors belong to the two calls: 3 is one past the last
  // index and -1 is below the first.
  LogCapture log;
  panel->加初始数值(3);
  panel->减初始数值(-1);
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_THAT(Stored(), ElementsAre(0, 0, 0));
}

// The bonus is added to the current template, not to a remembered base: 攻击力 goes 3, 5, 7 and 速度
// 10, 11, 12. AllDamage follows as 攻击力 times 小球个数, 5 * 2 = 10 and then 7 * 2 = 14.
TEST_F(BonusPanelTest, EveryHidingWhileTheTurretExistsAddsTheWholeAllocationAgain) {
  炮台* turret = MakeTurret();
  backend->UserData->初始加成 = std::vector<int32_t>{2, 1, 3};
  Show();
  Hide();
  EXPECT_EQ(turret->小球属性.攻击力, 5);
  EXPECT_EQ(turret->小球属性.速度, 11);
  EXPECT_FLOAT_EQ(turret->小球属性.持续时间, 23.5f);
  EXPECT_EQ(turret->AllDamage, 10);
  Show();
  Hide();
  EXPECT_EQ(turret->小球属性.攻击力, 7);
  EXPECT_EQ(turret->小球属性.速度, 12);
  EXPECT_FLOAT_EQ(turret->小球属性.持续时间, 26.5f);
  EXPECT_EQ(turret->AllDamage, 14);
}

TEST_F(BonusPanelTest, APanelHiddenWithoutATurretGivesItsBonusToTheNextTurretThatWakesOnly) {
  backend->UserData->初始加成 = std::vector<int32_t>{2, 1, 3};
  Show();
  Hide();
  EXPECT_THAT(Stored(), ElementsAre(2, 1, 3));
  炮台* turret = MakeTurret();
  EXPECT_EQ(turret->小球属性.攻击力, 5);
  EXPECT_EQ(turret->小球属性.速度, 11);
  EXPECT_FLOAT_EQ(turret->小球属性.持续时间, 23.5f);
  EXPECT_EQ(turret->AllDamage, 10);
  Destroy(&turret->GetGameObject());
  h.Step(1);
  EXPECT_EQ(MakeTurret()->小球属性.攻击力, 3) << "taken once";
  Destroy(&炮台::Instance()->GetGameObject());
  h.Step(1);
  // A turret that is gone counts as none.
  Show();
  Hide();
  EXPECT_EQ(MakeTurret()->小球属性.攻击力, 5);
}

TEST_F(BonusPanelTest, ShowingThePanelAgainBeforeATurretWakesLeavesTheBonusToTheNextHiding) {
  backend->UserData->初始加成 = std::vector<int32_t>{2, 1, 3};
  Show();
  Hide();
  Show();
  炮台* turret = MakeTurret();
  EXPECT_EQ(turret->小球属性.攻击力, 3);
  Hide();
  EXPECT_EQ(turret->小球属性.攻击力, 5);
}

// One below the limit plus 5 would overflow a signed 32-bit integer, which is undefined behaviour
// in C++; the sum stops at the limit instead.
TEST_F(BonusPanelTest, AttributesNearTheIntLimitSaturate) {
  炮台* turret = MakeTurret();
  turret->小球属性.攻击力 = std::numeric_limits<int32_t>::max() - 1;
  backend->UserData->初始加成 = std::vector<int32_t>{5, 0, 0};
  Show();
  Hide();
  EXPECT_EQ(turret->小球属性.攻击力, std::numeric_limits<int32_t>::max());
}

}  // namespace
