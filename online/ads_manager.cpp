#include "online/ads_manager.h"

#include "engine/serialize.h"

void AdsManager::ShowrewardedAds(std::function<void()>) {}

CV_COMPONENT(AdsManager) {}
