// The main content after the login: the start screen with its seven language buttons and its start panel,
// the name field, the panels opened from it, and a game started behind the transition.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_manager.h"
#include "engine/render/render.h"
#include "gameplay/turret.h"
#include "main_content_fixture.h"
#include "ui/custom_button.h"
#include "ui/initial_bonus_ui.h"
#include "ui/rank_ui.h"
#include "ui/start_ui.h"
#include "ui/tips_ui.h"
#include "ui/transition_ui.h"

namespace {

using namespace ui_test;
using ::testing::ElementsAre;

// Each test sets the profile first, boots through the loading screen and then presses authored
// controls by their path below the main content. Which panel opens depends on the language found
// in the profile at boot, so a test that wants the start panel sets 语言枚举 before BootToMain.
// Language buttons are looked up by label instead of path, because they are made at run time from
// a hidden template.
class StartScreenTest : public MainContentTest {
 protected:
  /// The labels of the shown language buttons, in child order.
  std::vector<std::string> LanguageButtons() {
    std::vector<std::string> labels;
    Transform& panel = InMain("StartCanvas/StartUI/语言UI").GetTransform();
    for (Transform* child : panel.Children()) {
      GameObject& go = child->GetGameObject();
      // The template is a child of the same panel; being inactive, it drops out here along with
      // children that are not buttons.
      if (go.ActiveSelf() && go.GetComponent<CustomButton>()) {
        labels.push_back(go.GetComponentInChildren<Text>(true)->text);
      }
    }
    return labels;
  }
  GameObject& LanguageButton(const std::string& label) {
    Transform& panel = InMain("StartCanvas/StartUI/语言UI").GetTransform();
    for (Transform* child : panel.Children()) {
      GameObject& go = child->GetGameObject();
      if (go.ActiveSelf() && go.GetComponentInChildren<Text>(true)->text == label) return go;
    }
    // A reference cannot stand for "not found", so the exception ends the test with the missing
    // label in its message.
    throw std::runtime_error("no language button " + label);
  }
  // Passing true includes inactive objects, so the label of a panel that is still hidden can be
  // read.
  std::string Label(std::string_view path) { return InMain(path).GetComponentInChildren<Text>(true)->text; }
  // Takes the parents into account: an active panel below a hidden one counts as not shown.
  bool Shown(std::string_view path) { return InMain(path).ActiveInHierarchy(); }
};

TEST_F(StartScreenTest, ANewPlayerBootsThroughTheLoadingScreenToTheLanguagePanel) {
  LogCapture log;
  BootToMain();
  EXPECT_TRUE(Shown("StartCanvas/StartUI/语言UI"));
  EXPECT_FALSE(Shown("StartCanvas/StartUI/开始UI"));
  EXPECT_THAT(LanguageButtons(),
              ElementsAre("中文", "English", "한국어", "日本語", "Русский", "Français", "Español"));
  EXPECT_FALSE(InMain("StartCanvas/StartUI/语言UI/LanguageButton").ActiveSelf())
      << "the template stays hidden";
  EXPECT_EQ(Camera::Main()->orthographicSize, 8.f);
  EXPECT_EQ(MainManager::Instance(), InMain("").GetComponent<MainManager>());
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST_F(StartScreenTest, PressingEnglishSetsTheLanguageRelocalisesTheLabelsAndShowsTheStartPanel) {
  BootToMain();
  // Read while the start panel is still hidden. Its label is Chinese before a choice is made, and
  // the press below must change it although the panel was not shown in between.
  EXPECT_EQ(Label("StartCanvas/StartUI/开始UI/StartButton"), "开始游戏");
  Press(LanguageButton("English"));
  EXPECT_EQ(backend->UserData->语言枚举, 语言枚举::English);
  EXPECT_FALSE(Shown("StartCanvas/StartUI/语言UI"));
  EXPECT_TRUE(Shown("StartCanvas/StartUI/开始UI"));
  EXPECT_EQ(Label("StartCanvas/StartUI/开始UI/StartButton"), "Start game");
  // A panel shown for the first time after the switch takes the new language too.
  Press(InMain("StartCanvas/StartUI/开始UI/RankButton"));
  EXPECT_EQ(Label("PanelCanvas/RankUI/RankPanel/Title"), "Leaderboard");
}

TEST_F(StartScreenTest, AChosenLanguageOpensOnTheStartPanelWithTheBackendIdentifierAsTheName) {
  backend->UserData->语言枚举 = 语言枚举::日本語;
  BootToMain();
  EXPECT_FALSE(Shown("StartCanvas/StartUI/语言UI"));
  EXPECT_TRUE(Shown("StartCanvas/StartUI/开始UI"));
  // The fixture stored the backend identifier as DisplayName, and the field shows that name.
  EXPECT_EQ(InMain("StartCanvas/StartUI/开始UI/NameField").GetComponent<InputField>()->text, playerId);
  EXPECT_EQ(Label("StartCanvas/StartUI/开始UI/StartButton"), "ゲームスタート");
}

TEST_F(StartScreenTest, TheNameFieldTakesTwentyFiveCharactersOnOneLineAndGivesARefusedNameBack) {
  backend->UserData->语言枚举 = 语言枚举::English;
  BootToMain();
  GameObject& fieldObject = InMain("StartCanvas/StartUI/开始UI/NameField");
  auto* field = fieldObject.GetComponent<InputField>();
  EventSystem& events = EventSystem::Current();
  auto retype = [&](const std::string& typed) {
    Press(fieldObject);
    for (size_t i = field->GetText().size(); i > 0; --i) events.Key(KeyCode::Backspace);
    events.TextInput(typed);
    events.Key(KeyCode::Enter);
    h.Step(3);
  };
  retype("Ab\ncdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(field->GetText(), "Abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(backend->UserData->DisplayName, "Abcdefghijklmnopqrstuvwxy");

  LogCapture log;
  retype("ab");
  EXPECT_EQ(field->GetText(), "Abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(backend->UserData->DisplayName, "Abcdefghijklmnopqrstuvwxy");
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("3 to 25 characters"));
}

TEST_F(StartScreenTest, EachPanelOpensFromTheStartPanelAndClosesAgain) {
  backend->UserData->语言枚举 = 语言枚举::English;
  BootToMain();
  struct Case {
    const char* open;
    const char* panel;
  };
  // Every case leaves its panel closed again, so the next button is pressed on an uncovered start
  // panel. Press steps two frames, which is why the state can be checked right after it.
  for (const Case& c : {Case{"RankButton", "PanelCanvas/RankUI/RankPanel"},
                        Case{"AchievementButton", "PanelCanvas/AchievementUI/AchievementPanel"},
                        Case{"BonusButton", "PanelCanvas/BonusPanel"}}) {
    SCOPED_TRACE(c.open);
    EXPECT_FALSE(Shown(c.panel));
    Press(InMain(std::string("StartCanvas/StartUI/开始UI/") + c.open));
    EXPECT_TRUE(Shown(c.panel));
    Press(InMain(std::string(c.panel) + "/Close"));
    EXPECT_FALSE(Shown(c.panel));
  }
}

TEST_F(StartScreenTest, StartingAGameCoversTheViewAndTheTurretUncoversItWithTheBonusPanelOnTop) {
  backend->UserData->语言枚举 = 语言枚举::English;
  backend->UserData->初始加成 = std::vector<int32_t>{2, 1, 0};
  BootToMain();
  RectTransform* mask = 转场UI::Instance()->Mask.Get();
  const float rest = mask->GetTransform().LocalPosition().x;
  GameObject& start = InMain("StartCanvas/StartUI/开始UI/StartButton");
  Press(start);
  Press(start);  // during the covering slide: ignored
  EXPECT_TRUE(Shown("PanelCanvas/BonusPanel"));
  ASSERT_TRUE(h.StepUntil([] { return bool(炮台::Instance()); }, 600));
  EXPECT_FALSE(StartUI::Instance()->GetGameObject().ActiveSelf());
  h.Step(30);
  EXPECT_FLOAT_EQ(mask->GetTransform().LocalPosition().x, rest) << "uncovered";
  // The bonus reaches this game when the panel is closed over the running game.
  EXPECT_EQ(炮台::Instance()->小球属性.攻击力, 3);
  Press(InMain("PanelCanvas/BonusPanel/Close"));
  EXPECT_FALSE(Shown("PanelCanvas/BonusPanel"));
  EXPECT_EQ(炮台::Instance()->小球属性.攻击力, 5);
  EXPECT_EQ(炮台::Instance()->小球属性.速度, 11);
  size_t games = 0;
  for (Transform* t : h.GetScene().Roots()) games += t->GetGameObject().Name() == "GameScene";
  EXPECT_EQ(games, 1u);
}

// The first game stacks the bonus panel (opened by the start button) over the first-time tips: the opaque
// bonus panel is the one shown, and the tips come into view only once it is closed.
TEST_F(StartScreenTest, OnTheFirstGameTheBonusPanelComesFirstAndTheTipsAfterIt) {
  backend->UserData->语言枚举 = 语言枚举::English;
  ASSERT_FALSE(backend->UserData->玩过);
  BootToMain();
  Press(InMain("StartCanvas/StartUI/开始UI/StartButton"));
  ASSERT_TRUE(h.StepUntil([] { return bool(TipsUI::Instance()); }, 600));
  h.Step(30);
  GameObject& bonus = InMain("PanelCanvas/BonusPanel");
  GameObject& tips = TipsUI::Instance()->GetGameObject();
  ASSERT_TRUE(bonus.ActiveInHierarchy());
  ASSERT_TRUE(tips.ActiveInHierarchy()) << "a first game keeps its tips";

  // Whatever the tips panel shows lies under the bonus panel, which nothing reads through.
  EXPECT_FLOAT_EQ(bonus.GetComponent<Image>()->color.a, 1.f);
  auto under = [&](GameObject& panel, Vec2 p) {
    GameObject* top = EventSystem::Current().RaycastTop(p);
    return top && top->GetTransform().IsChildOf(&panel.GetTransform());
  };
  const float w = static_cast<float>(Screen::Width()), ht = static_cast<float>(Screen::Height());
  const Vec2 corners[] = {{5, 5}, {w - 5, ht - 5}, {w / 2, ht / 2}, {w / 4, ht / 8}};
  for (Vec2 p : corners) EXPECT_TRUE(under(bonus, p)) << p.x << "," << p.y;

  Press(InMain("PanelCanvas/BonusPanel/Close"));
  EXPECT_FALSE(bonus.ActiveInHierarchy());
  EXPECT_GE(tips.GetComponent<Image>()->color.a, 0.9f) << "the field hardly shows behind the tips";
  for (Vec2 p : corners) EXPECT_TRUE(under(tips, p)) << p.x << "," << p.y;
}

TEST_F(StartScreenTest, ABonusPanelClosedRightAfterTheStartPressReachesTheGameItWasShownFor) {
  backend->UserData->语言枚举 = 语言枚举::English;
  backend->UserData->初始加成 = std::vector<int32_t>{2, 1, 3};
  BootToMain();
  Press(InMain("StartCanvas/StartUI/开始UI/StartButton"));
  // Closed during the covering slide, long before the game's content has loaded.
  Press(InMain("PanelCanvas/BonusPanel/Close"));
  ASSERT_FALSE(Shown("PanelCanvas/BonusPanel"));
  ASSERT_FALSE(炮台::Instance());
  ASSERT_TRUE(h.StepUntil([] { return bool(炮台::Instance()); }, 600));
  EXPECT_EQ(炮台::Instance()->小球属性.攻击力, 5);
  EXPECT_EQ(炮台::Instance()->小球属性.速度, 11);
  EXPECT_FLOAT_EQ(炮台::Instance()->小球属性.持续时间, 23.f);
  EXPECT_EQ(炮台::Instance()->AllDamage, 5);
}

TEST_F(StartScreenTest, ABonusPanelOpenedAndClosedOnTheStartScreenAddsItsBonusOnceToTheNextGame) {
  backend->UserData->语言枚举 = 语言枚举::English;
  backend->UserData->初始加成 = std::vector<int32_t>{2, 1, 3};
  BootToMain();
  Press(InMain("StartCanvas/StartUI/开始UI/BonusButton"));
  Press(InMain("PanelCanvas/BonusPanel/Close"));
  Press(InMain("StartCanvas/StartUI/开始UI/StartButton"));
  Press(InMain("PanelCanvas/BonusPanel/Close"));
  ASSERT_TRUE(h.StepUntil([] { return bool(炮台::Instance()); }, 600));
  EXPECT_EQ(炮台::Instance()->小球属性.攻击力, 5);
}

TEST_F(StartScreenTest, TheBonusButtonsOfThePanelMoveThePointsOfTheProfile) {
  backend->UserData->语言枚举 = 语言枚举::English;
  BootToMain();
  Press(InMain("StartCanvas/StartUI/开始UI/BonusButton"));
  Press(InMain("PanelCanvas/BonusPanel/速度Row/Plus"));
  Press(InMain("PanelCanvas/BonusPanel/速度Row/Plus"));
  Press(InMain("PanelCanvas/BonusPanel/攻击力Row/Plus"));
  Press(InMain("PanelCanvas/BonusPanel/速度Row/Minus"));
  // Two plus and one minus leave 1 on 速度, and one plus leaves 1 on 攻击力, so 10 - 2 = 8 points stay
  // free. The profile began without an allocation; opening the panel wrote the three zeros that
  // the presses then changed.
  EXPECT_THAT(backend->UserData->初始加成.value(), ElementsAre(1, 1, 0));
  EXPECT_EQ(InMain("PanelCanvas/BonusPanel/Free").GetComponent<Text>()->text, "8");
  EXPECT_EQ(InMain("PanelCanvas/BonusPanel/速度Row/BarBack/Bar/Value").GetComponent<Text>()->text, "1");
}

}  // namespace
