// The ball information panel on the game-scene content, and the general number form it shares with the
// defeat screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "game_screens_fixture.h"
#include "ui/number_text.h"

namespace screens_test {
namespace {

TEST(NumberText, GeneralFormHasUpToSevenSignificantDigitsAndNoTrailingZeros) {
  struct Case {
    float value;
    const char* text;
  };
  // The cases sit on both sides of each switch to exponent form. 1234567 has seven digits and is
  // written out, while 12345678 has eight and is rounded to 1.234568E+07. On the small side 0.0001
  // stays plain and 1e-5 becomes 1E-05, with at least two exponent digits.
  for (const Case& c :
       {Case{12.7f, "12.7"}, Case{20.f, "20"}, Case{0.f, "0"}, Case{-0.5f, "-0.5"}, Case{0.125f, "0.125"},
        Case{1234567.f, "1234567"}, Case{12345678.f, "1.234568E+07"}, Case{0.0001f, "0.0001"},
        Case{1e-5f, "1E-05"}, Case{std::numeric_limits<float>::quiet_NaN(), "NaN"},
        Case{std::numeric_limits<float>::infinity(), "Infinity"},
        Case{-std::numeric_limits<float>::infinity(), "-Infinity"}}) {
    EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
  }
}

class BallInformationViewTest : public GameScreensTest {
 protected:
  void SetUp() override {
    StartGame();
    panel = InScene("BallInformationView");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->ActiveSelf()) << "closed at the start";
  }
  BallInformationView& View() { return *panel->GetComponent<BallInformationView>(); }
  // Goes through the real button, so the button's wiring in the scene content is tested along with
  // the panel.
  void Open() { Tap(*InScene("BallInfoButton")); }

  GameObject* panel = nullptr;
};

TEST_F(BallInformationViewTest, OpensOnTheTemplateAsItStandsAndClosesAgain) {
  Turret().小球属性.攻击力 = 300;
  Turret().小球属性.速度 = 20;
  Turret().小球属性.持续时间 = 12.7f;
  Turret().小球个数 = 4;
  Open();
  ASSERT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(BallInformationView::Instance() == &View());
  EXPECT_EQ(View().攻击力->text, "300");
  EXPECT_EQ(View().速度->text, "20");
  EXPECT_EQ(View().持续时间->text, "12.7");
  EXPECT_EQ(View().个数->text, "4");
  // Not wrapped: 300 shows at full intensity in its channel.
  const Color swatch = View().当前小球颜色->color;
  EXPECT_FLOAT_EQ(swatch.r, 300.f / 255);
  EXPECT_FLOAT_EQ(swatch.g, 20.f / 255);
  EXPECT_FLOAT_EQ(swatch.b, 12.f / 255);
  EXPECT_FLOAT_EQ(swatch.a, 1);

  Tap(panel->GetTransform().Find("Card")->Find("Close")->GetGameObject());
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(BallInformationViewTest, FollowsTheTemplateOnlyWhenShownAgain) {
  Open();
  EXPECT_EQ(View().攻击力->text, "3");
  Turret().小球属性.攻击力 = 9;
  h.Step(5);
  EXPECT_EQ(View().攻击力->text, "3") << "a shown panel keeps what it showed";
  // Hiding and opening again is what makes the panel read the template; the frames stepped above
  // did not.
  panel->SetActive(false);
  Open();
  EXPECT_EQ(View().攻击力->text, "9");
}

TEST_F(BallInformationViewTest, WithoutATurretShowingChangesNothing) {
  Open();
  panel->SetActive(false);
  // Changed while the panel is hidden and before the turret goes, so a stale 3 afterwards proves
  // that nothing was read or cleared on showing.
  Turret().小球属性.攻击力 = 9;
  Destroy(&Turret().GetGameObject());
  // The step lets the destruction take effect before the panel is shown.
  h.Step(1);
  panel->SetActive(true);
  EXPECT_EQ(View().攻击力->text, "3");
}

}  // namespace
}  // namespace screens_test
