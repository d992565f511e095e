#include "online/ads_service.h"

#include "engine/loop/engine.h"
#include "engine/base/log.h"

namespace {
struct AdsHolder {
  AdsService service;
};
}  // namespace

AdsService& AdsService::Get() {
  engine::Engine& e = engine::Engine::Current();
  if (auto* h = e.FindService<AdsHolder>()) return h->service;
  return e.SetService(std::make_shared<AdsHolder>()).service;
}

void AdsService::Initialize(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  initialized_ = true;
  StartLoading();
}

void AdsService::StartLoading() {
  readyAt_ = engine::Engine::Current().TimeSinceStart() + kLoadSeconds;
}

bool AdsService::IsReady(const std::string& placementId) const {
  if (!initialized_ || showing_ || placementId.empty() || readyAt_ < 0) return false;
  // The slack of 1e-9 s keeps a rounding difference in the clock from delaying readiness.
  return engine::Engine::Current().TimeSinceStart() + 1e-9 >= readyAt_;
}

void AdsService::Show(const std::string& placementId, ShowOptions options) {
  auto callback = std::move(options.resultCallback);
  auto finish = [this, callback](ShowResult result) {
    showing_ = false;
    // The next load starts before the callback runs, so a callback that calls Show at once gets
    // Failed. A show ending at 10 s is ready again at 11 s.
    StartLoading();
    if (callback) callback(result);
  };
  if (!IsReady(placementId)) {
    // Nothing was shown, so the placement keeps loading as it was.
    engine::Engine::Current().Post([callback] {
      if (callback) callback(ShowResult::Failed);
    });
    return;
  }
  showing_ = true;
  readyAt_ = -1;
  ++shows_;
  if (presenter_) {
    presenter_->Present(placementId, finish);
    return;
  }
  ShowResult outcome = headlessOutcome_;
  engine::Engine::Current().Post([finish, outcome] { finish(outcome); });
}
