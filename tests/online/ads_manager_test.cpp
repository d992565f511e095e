// AdsManager: the game identifier from the settings, a first request on a manager it creates, and which
// callback runs for which outcome.
#include "online/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "online/ads_service.h"

namespace {

using namespace engine;

/// Holds each advert's report so the test decides when (and how often) it comes.
class HeldPresenter : public AdvertPresenter {
 public:
  void Present(const std::string& placementId, std::function<void(ShowResult)> done) override {
    placements.push_back(placementId);
    // The report is stored and not called, so the advert counts as running until the test calls
    // pending itself. A later advert would overwrite it.
    pending = std::move(done);
  }
  std::vector<std::string> placements;
  std::function<void(ShowResult)> pending;
};

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    AssetCatalog::Configure({CV_TEST_DATA, /*threaded=*/false});
    Settings::Reset();
  }
  ~AdsManagerTest() override { Settings::Reset(); }

  /// A manager in the entry content, woken with it, and a placement ready to show.
  AdsManager* ManagerInTheEntry() {
    // The manager initialises the advert service as it wakes, which starts the first load.
    auto* ads = CreateGameObject("入口")->AddComponent<AdsManager>();
    // The harness runs ten frames a second. The extra frame makes up for the fraction the cast
    // cuts off: a load of 1 s gives 11 frames.
    h.Step(static_cast<int64_t>(AdsService::kLoadSeconds * 10) + 1);
    EXPECT_TRUE(AdsService::Get().IsReady(AdsManager::kPlacement));
    return ads;
  }
  std::function<void()> Count(int& n) {
    // The callback refers to the caller's counter, which must therefore still exist whenever the
    // manager runs it.
    return [&n] { ++n; };
  }

  Harness h{1, 0.1f};
};

TEST_F(AdsManagerTest, TheFirstRequestOnAManagerItCreatesFindsNothingReadyAndNeverRewards) {
  int rewards = 0;
  // Instance() creates the manager, so the load begins only now and the request in the same
  // statement finds nothing to show.
  AdsManager::Instance()->ShowrewardedAds(Count(rewards));
  AdsService& service = AdsService::Get();
  EXPECT_TRUE(service.IsInitialized()) << "the manager woke inside the request";
  EXPECT_EQ(service.GameId(), "7654321") << "from the setting ads.gameId";
  EXPECT_FALSE(service.TestMode());
  // Five seconds are far longer than a load. A request that found nothing ready is dropped, not
  // kept until the advert arrives.
  h.Step(50);
  EXPECT_EQ(service.ShowCount(), 0);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerTest, WithoutTheSettingTheBuiltInGameIdIsUsed) {
  // The identifier is read when the manager wakes, so the setting has to change before Instance()
  // creates it.
  Settings::Override("ads.gameId", "");
  AdsManager::Instance();
  EXPECT_EQ(AdsService::Get().GameId(), AdsManager::kDefaultGameId);
}

struct OutcomeCase {
  const char* name;
  ShowResult result;
  int rewards;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

class AdsOutcome : public AdsManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdsOutcome, OnlyAViewWatchedToTheEndRewardsAndOnlyOnce) {
  AdsManager* ads = ManagerInTheEntry();
  EXPECT_EQ(AdsManager::Instance(), ads) << "the request finds the manager of the entry content";
  // The outcome has to be chosen before the request that will report it.
  AdsService::Get().SetHeadlessOutcome(GetParam().result);
  int rewards = 0;
  ads->ShowrewardedAds(Count(rewards));
  EXPECT_EQ(AdsService::Get().ShowCount(), 1);
  EXPECT_EQ(rewards, 0) << "the outcome comes on the frame loop";
  h.Step(30);
  EXPECT_EQ(rewards, GetParam().rewards);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdsOutcome,
                         ::testing::Values(OutcomeCase{"Finished", ShowResult::Finished, 1},
                                           OutcomeCase{"Skipped", ShowResult::Skipped, 0},
                                           OutcomeCase{"Failed", ShowResult::Failed, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsManagerTest, ASkippedViewsCallbackIsReplacedByTheNextRequests) {
  AdsManager* ads = ManagerInTheEntry();
  int skipped = 0, watched = 0;
  AdsService::Get().SetHeadlessOutcome(ShowResult::Skipped);
  ads->ShowrewardedAds(Count(skipped));
  // Fifteen frames cover both the skipped outcome and the next load, so the second request finds
  // an advert ready.
  h.Step(15);
  AdsService::Get().SetHeadlessOutcome(ShowResult::Finished);
  // This request takes the place of the callback the skip left unused. Without the replacement,
  // the finished view would reward the skipped request too.
  ads->ShowrewardedAds(Count(watched));
  h.Step(15);
  EXPECT_EQ(AdsService::Get().ShowCount(), 2);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(watched, 1);
}

TEST_F(AdsManagerTest, ARequestWhileAnAdvertRunsReplacesItsCallbackAndAFinishReportedTwiceRewardsOnce) {
  auto presenter = std::make_shared<HeldPresenter>();
  AdsService::Get().SetPresenter(presenter);
  AdsManager* ads = ManagerInTheEntry();
  int first = 0, second = 0;
  ads->ShowrewardedAds(Count(first));
  ASSERT_TRUE(presenter->pending);
  ads->ShowrewardedAds(Count(second));  // not ready while one runs: nothing more is shown
  EXPECT_THAT(presenter->placements, ::testing::ElementsAre("Rewarded_Android"));
  // A copy of the report can be called twice whatever happens to the presenter's own member in
  // between.
  auto done = presenter->pending;
  // The first report runs the callback of the latest request and uses it up, so the second finds
  // none to run.
  done(ShowResult::Finished);
  done(ShowResult::Finished);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, AnOutcomeAfterTheManagerIsGoneDoesNothing) {
  auto presenter = std::make_shared<HeldPresenter>();
  AdsService::Get().SetPresenter(presenter);
  AdsManager* ads = ManagerInTheEntry();
  int rewards = 0;
  ads->ShowrewardedAds(Count(rewards));
  Destroy(&ads->GetGameObject());
  // The frame lets the manager go before the outcome arrives.
  h.Step();
  // The presenter still holds the report of a manager that no longer exists. Calling it must
  // neither reach that manager nor run the callback.
  presenter->pending(ShowResult::Finished);
  EXPECT_EQ(rewards, 0);
}

}  // namespace
