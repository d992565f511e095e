// The advertising stand-in's readiness and outcomes, and the device identifier.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "online/ads_service.h"
#include "online/device_identity.h"

using namespace engine;

namespace {

constexpr const char* kPlacement = "Rewarded_Android";

TEST(AdsServiceTest, APlacementIsReadyALoadTimeAfterInitialisationAndAfterEachShow) {
  Harness h(1, 0.1f);
  AdsService& ads = AdsService::Get();
  EXPECT_FALSE(ads.IsReady(kPlacement));
  ads.Initialize("5123456", false);
  EXPECT_FALSE(ads.IsReady(kPlacement)) << "a request right after initialisation finds it not ready";
  // At 0.1 s a frame, nine frames are 0.9 s, just short of the load time, and the tenth completes
  // it.
  h.Step(9);
  EXPECT_FALSE(ads.IsReady(kPlacement));
  h.Step(1);
  EXPECT_TRUE(ads.IsReady(kPlacement));

  std::vector<ShowResult> results;
  ads.SetHeadlessOutcome(ShowResult::Skipped);
  // Showing uses up the loaded advert, so the placement is not ready from this call until another
  // load has finished.
  ads.Show(kPlacement, {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_TRUE(results.empty()) << "the outcome comes on the frame loop";
  EXPECT_FALSE(ads.IsReady(kPlacement));
  h.Step(1);
  EXPECT_THAT(results, ::testing::ElementsAre(ShowResult::Skipped));
  EXPECT_FALSE(ads.IsReady(kPlacement));
  // The outcome took one frame, and the next advert needs a full load of ten more.
  h.Step(10);
  EXPECT_TRUE(ads.IsReady(kPlacement));
}

TEST(AdsServiceTest, ShowingWhileNotReadyFailsWithoutDisturbingTheLoad) {
  Harness h(1, 0.1f);
  AdsService& ads = AdsService::Get();
  ads.Initialize("5123456", false);
  std::vector<ShowResult> results;
  // The placement is still loading here. The request is reported as failed on a later frame and is
  // not counted as a show.
  ads.Show(kPlacement, {[&](ShowResult r) { results.push_back(r); }});
  h.Step(10);
  EXPECT_THAT(results, ::testing::ElementsAre(ShowResult::Failed));
  // The load finishes after the same ten frames as without the request, so a failed show does not
  // restart it.
  EXPECT_TRUE(ads.IsReady(kPlacement));
  EXPECT_EQ(ads.ShowCount(), 0);
}

TEST(DeviceIdentityTest, TheSettingWinsElseTheMachineIdIsHashedStably) {
  Harness h;
  Settings::Override("deviceId", "configured-device");
  EXPECT_EQ(DeviceIdentity::SecureSettingsId(), "configured-device");
  Settings::Reset();
  // The trailing newline is ignored: the next line gets the same identifier without it. The result
  // always has 32 characters, and a different machine id gives a different one.
  std::string a = DeviceIdentity::FromMachineId("0123456789abcdef0123456789abcdef\n");
  EXPECT_EQ(a, DeviceIdentity::FromMachineId("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find("0123456789abcdef"), std::string::npos) << "the machine id itself never leaves";
  EXPECT_NE(a, DeviceIdentity::FromMachineId("fedcba9876543210fedcba9876543210"));
  EXPECT_EQ(DeviceIdentity::FromMachineId("  \n"), "");
}

TEST(DeviceIdentityTest, WithoutTheSettingAndWithTheMachineTurnedOffThereIsNoIdentifier) {
  Harness h;
  Settings::Override("deviceId", "");
  // This closes the fallback to the machine id, leaving the setting as the only source.
  Settings::Override("deviceIdFromMachine", "false");
  EXPECT_EQ(DeviceIdentity::SecureSettingsId(), "");
  Settings::Override("deviceId", "configured-device");
  EXPECT_EQ(DeviceIdentity::SecureSettingsId(), "configured-device") << "the setting wins still";
  // Clears the overrides so that they cannot reach a later test.
  Settings::Reset();
}

}  // namespace
