// The loading screen: the main content loaded and made once, the progress shown every 0.1 s, and the screen
// hidden once the load is complete.
#include "ui/load_ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/timer.h"
#include "main_content_fixture.h"

namespace {

using namespace ui_test;

// Frames of 0.1 s: the progress timer runs once a frame.
class LoadScreenTest : public MainContentTest {
 protected:
  LoadScreenTest() : MainContentTest(0.1f) {}
};

TEST_F(LoadScreenTest, ShowsTheRisingProgressAndHidesOnceTheMainContentIsMade) {
  GameObject* screen = CreateLoadUI();
  ASSERT_NE(screen, nullptr);
  LoadUI* load = screen->GetComponent<LoadUI>();
  std::vector<std::string> shown;
  bool partShownWhileVisible = false;
  for (int frame = 0; frame < 200 && screen->ActiveSelf(); ++frame) {
    h.Step(1);
    const std::string& text = load->percent->text;
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    if (screen->ActiveSelf() && text != "0.0%" && text != "100.0%") partShownWhileVisible = true;
  }
  EXPECT_FALSE(screen->ActiveSelf());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "100.0%");
  EXPECT_TRUE(partShownWhileVisible) << ::testing::PrintToString(shown);
  EXPECT_FLOAT_EQ(load->load->fillAmount, 1.f);
  EXPECT_NE(RootNamed("Main"), nullptr);
  // The timer stopped with the load; the screen stays as it is for the rest of the run.
  EXPECT_EQ(Timers::Count(), 0u);
  h.Step(10);
  EXPECT_FALSE(screen->ActiveSelf());
  size_t mains = 0;
  for (Transform* t : h.GetScene().Roots()) mains += t->GetGameObject().Name() == "Main";
  EXPECT_EQ(mains, 1u);
}

TEST_F(LoadScreenTest, AFractionBelowOneKeepsTheScreenAndOneHidesIt) {
  GameObject* screen = CreateLoadUI();
  LoadUI* load = screen->GetComponent<LoadUI>();
  load->ShowProgress(0.256f);
  EXPECT_EQ(load->percent->text, "25.6%");
  EXPECT_FLOAT_EQ(load->load->fillAmount, 0.256f);
  EXPECT_TRUE(screen->ActiveSelf());
  load->ShowProgress(0.5f);
  EXPECT_EQ(load->percent->text, "50.0%");
  load->ShowProgress(1.f);
  EXPECT_EQ(load->percent->text, "100.0%");
  EXPECT_FALSE(screen->ActiveSelf());
}

TEST_F(LoadScreenTest, AFailedLoadIsOneErrorLineAndTheScreenStaysWithItsProgress) {
  Settings::Override("addresses.Main", "prefabs/no_such_main.json");
  LogCapture log;
  GameObject* screen = CreateLoadUI();
  h.Step(20);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_EQ(RootNamed("Main"), nullptr);
  EXPECT_EQ(Timers::Count(), 0u);
}

}  // namespace
