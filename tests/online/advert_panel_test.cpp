// The window's advert: a full-screen panel over everything; closing it early skips the advert, closing it
// after the countdown means it was watched.
#include "online/advert_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui.h"
#include "online/ads_manager.h"
#include "online/advert_close_control.h"
#include "online/advert_panel_presenter.h"

namespace {

using namespace engine;

class AdvertPanelTest : public ::testing::Test {
 protected:
  AdvertPanelTest() {
    AssetCatalog::Configure({CV_TEST_DATA, /*threaded=*/false});
    Settings::Reset();
  }
  ~AdvertPanelTest() override { Settings::Reset(); }

  AdvertPanel* Open() {
    return AdvertPanel::Open("Rewarded_Android", [this](ShowResult r) { results.push_back(r); });
  }
  void Click(AdvertPanel* panel) {
    // The handler is called directly, without a pointer or a hit test, so a click works in any
    // frame, even before the panel has been laid out.
    panel->CloseControl()->GetComponent<AdvertCloseControl>()->OnPointerClick({});
  }
  int PanelsOpen() {
    int n = 0;
    // Each comparison adds 1 or 0, so n is the number of root objects with the panel's name.
    for (Transform* t : h.GetScene().Roots()) n += t->GetGameObject().Name() == "AdvertPanel";
    return n;
  }
  // Four frames make a second, and the cast drops any part of a frame: 5.5 s gives 22 frames,
  // while 1.1 s gives 4, exactly one second.
  void StepSeconds(float s) { h.Step(static_cast<int64_t>(s * 4)); }

  // Declared first: a panel still open when the engine stops reports into it.
  std::vector<ShowResult> results;
  // Quarter seconds add up exactly.
  Harness h{1, 0.25f};
};

TEST_F(AdvertPanelTest, ClosingBeforeTheCountdownEndsSkipsTheAdvert) {
  AdvertPanel* panel = Open();
  EXPECT_EQ(panel->CountdownText()->text, "Reward in 5 s");
  // Two seconds are eight frames, which takes the countdown from 5 to 3.
  StepSeconds(2);
  EXPECT_EQ(panel->CountdownText()->text, "Reward in 3 s");
  Click(panel);
  EXPECT_THAT(results, ::testing::ElementsAre(ShowResult::Skipped));
  h.Step();
  EXPECT_EQ(PanelsOpen(), 0);
  EXPECT_THAT(results, ::testing::SizeIs(1)) << "reported once, not again when the panel goes";
}

TEST_F(AdvertPanelTest, ClosingAfterTheCountdownMeansTheAdvertWasWatched) {
  AdvertPanel* panel = Open();
  // Half a second more than the countdown shows that the remaining time stops at 0 and does not go
  // negative.
  StepSeconds(AdvertPanel::kSeconds + 0.5f);
  EXPECT_EQ(panel->Remaining(), 0.f);
  EXPECT_EQ(panel->CountdownText()->text, "Reward earned");
  EXPECT_TRUE(results.empty()) << "the player still has to close it";
  Click(panel);
  // No frame has run since the first click, so the panel is still there to be clicked. The outcome
  // must be reported only once.
  Click(panel);  // a second click before the panel goes
  EXPECT_THAT(results, ::testing::ElementsAre(ShowResult::Finished));
}

TEST_F(AdvertPanelTest, APanelRemovedInAnyOtherWayCountsAsSkipped) {
  AdvertPanel* panel = Open();
  // The countdown is over, yet the panel goes without a click on its close control. Being watched
  // to the end is not enough to count as finished.
  StepSeconds(AdvertPanel::kSeconds + 1);
  Destroy(&panel->GetGameObject());
  h.Step();
  EXPECT_THAT(results, ::testing::ElementsAre(ShowResult::Skipped));
}

TEST_F(AdvertPanelTest, ThePanelCoversTheScreenAboveEveryOtherCanvasAndTakesThePointer) {
  AdvertPanel* panel = Open();
  GameObject& root = panel->GetGameObject();
  ASSERT_NE(root.GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(root.GetComponent<Canvas>()->sortingOrder, AdvertPanel::kSortingOrder);
  GameObject& backdrop = root.GetTransform().GetChild(0)->GetGameObject();
  auto* image = backdrop.GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->raycastTarget);
  // The panel gets one frame before its rectangle is tested against the screen.
  h.Step();
  auto* rect = backdrop.GetComponent<RectTransform>();
  EXPECT_TRUE(rect->ContainsScreenPoint({1, 1}));
  // This point and the one before lie one pixel inside opposite corners of the 1080 by 1920
  // screen, so together they show that the backdrop spans all of it.
  EXPECT_TRUE(rect->ContainsScreenPoint({1079, 1919}));
}

TEST_F(AdvertPanelTest, ThePanelIsDrawnOverAGameScreenWithItsCloseControlInTheTopRightCorner) {
  GameObject* game = CreateGameObject("GameCanvas");
  game->AddComponent<Canvas>();
  GameObject* screen = CreateGameObject("Screen", &game->GetTransform());
  auto* rect = screen->AddComponent<RectTransform>();
  // Anchors from 0 to 1 with no extra size stretch the red image over its whole parent, so any gap
  // in the backdrop would show red.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  screen->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  Open();
  h.Step();
  Picture frame = Screenshot::Render();
  ASSERT_FALSE(frame.Empty());
  // The red channel would be near 255 if the game screen showed through. Staying below 40 requires
  // a nearly opaque backdrop.
  Color32 middle = frame.AtScreen({540, 700});
  EXPECT_LT(middle.r, 40) << "the backdrop hides the red game screen";
  EXPECT_LT(middle.g, 40);
  // Screen y grows upwards, so this is the point (970, 1850), 110 pixels from the right edge and
  // 70 below the top.
  Color32 corner = frame.AtScreen({1080 - 110, 1920 - 110 + 40});
  EXPECT_GT(corner.g, 150) << "the light close control";
}

TEST_F(AdvertPanelTest, WithThePresenterInstalledARewardComesOnlyAfterTheWatchedAdvertIsClosed) {
  AdsService::Get().SetPresenter(std::make_shared<AdvertPanelPresenter>());
  auto* ads = CreateGameObject("入口")->AddComponent<AdsManager>();
  StepSeconds(AdsService::kLoadSeconds + 0.1f);
  int rewards = 0;
  ads->ShowrewardedAds([&] { ++rewards; });
  ASSERT_EQ(PanelsOpen(), 1);
  // The countdown has ended but the panel is still open, so no reward may have been given yet.
  StepSeconds(AdvertPanel::kSeconds + 0.5f);
  EXPECT_EQ(rewards, 0);
  // The presenter opened this panel, so the test has no pointer to it and looks it up in the
  // scene.
  AdvertPanel* panel = FindObjectOfType<AdvertPanel>();
  ASSERT_NE(panel, nullptr);
  Click(panel);
  EXPECT_EQ(rewards, 1);
  h.Step();
  EXPECT_EQ(PanelsOpen(), 0);
  EXPECT_FALSE(AdsService::Get().IsReady(AdsManager::kPlacement)) << "the next advert loads first";
  StepSeconds(AdsService::kLoadSeconds + 0.1f);
  EXPECT_TRUE(AdsService::Get().IsReady(AdsManager::kPlacement));
}

TEST(AdvertPanelShutdown, AnEngineStoppedWithThePanelOpenEndsQuietly) {
  // Declared outside the harness's scope, so a report made while the engine stops still has a
  // variable to write to.
  std::optional<ShowResult> result;
  {
    Harness h{1, 0.1f};
    AdsService::Get().SetPresenter(std::make_shared<AdvertPanelPresenter>());
    AdsService::Get().Initialize("7654321", false);
    h.Step(11);
    AdsService::Get().Show("Rewarded_Android", {[&](ShowResult r) { result = r; }});
    // Half a second into the countdown the scope ends, and the engine stops with the panel open.
    h.Step(5);
  }
  // Both no report and a skip pass here, since an empty optional also differs from Finished. Only
  // a reward would be wrong.
  EXPECT_NE(result, ShowResult::Finished);
}

}  // namespace
