// The entry content that the start-up creates: it carries the online service, so that the login starts with
// the game, and the advert front, so that the first advert request finds a placement loaded.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "online/ads_manager.h"
#include "online/backend_manager.h"

namespace {

using namespace engine;

TEST(EntryContent, HoldsTheOnlineServiceAndTheAdvertFront) {
  Harness h;
  AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  Settings::Reset();
  auto entry = AssetCatalog::LoadNow(Settings::Address("入口"));
  ASSERT_TRUE(entry && entry->TemplateRoot());
  EXPECT_NE(entry->TemplateRoot()->GetComponent<BackendManager>(), nullptr);
  EXPECT_NE(entry->TemplateRoot()->GetComponent<AdsManager>(), nullptr);
  Settings::Reset();
}

}  // namespace
