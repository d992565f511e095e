#include "online/ads_manager.h"

#include <utility>

#include "engine/assets/assets.h"
#include "engine/scene/object.h"
#include "engine/serialize/serialize.h"

void AdsManager::Awake() {
  GameId = engine::Settings::String("ads.gameId", kDefaultGameId);
  if (GameId.empty()) GameId = kDefaultGameId;
  InstanceBase<AdsManager>::Awake();
}

void AdsManager::Initialize() {
  // The service answers later, on the frame loop; by then this manager may be gone.
  engine::Handle<AdsManager> self(this);
  options = ShowOptions{[self](ShowResult result) {
    if (AdsManager* manager = self.Get()) manager->HandleShowResult(result);
  }};
  AdsService::Get().Initialize(GameId, /*testMode=*/false);
}

void AdsManager::ShowrewardedAds(std::function<void()> CallBack) {
  AdsCallBack = std::move(CallBack);
  AdsService& service = AdsService::Get();
  if (service.IsReady(kPlacement)) service.Show(kPlacement, options);
}

void AdsManager::HandleShowResult(ShowResult result) {
  if (result != ShowResult::Finished || !AdsCallBack) return;
  // Taken out before it runs: a reward that asks for another advert keeps that request's callback.
  std::function<void()> reward = std::exchange(AdsCallBack, nullptr);
  reward();
}

CV_COMPONENT(AdsManager) {}
