// Fuzz target: the content loader, prefab and table alike, as the asset catalog reads a JSON file. A prefab
// that loads is also created in the running scene and run for a few frames, so that what its components do
// with the values they were given is tried too; references to other content come from the content folder.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::unique_ptr<engine::Engine>& TheEngine() {
  static std::unique_ptr<engine::Engine> engine;
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No login as this machine's player and no database file: the backend, if content wakes it, is in memory.
  ::setenv("CV_SETTING_deviceIdFromMachine", "false", 0);
  ::setenv("CV_SETTING_backend_database", ":memory:", 0);
  engine::Log::SetEchoToStderr(false);
  TheEngine() = std::make_unique<engine::Engine>(engine::EngineOptions{.headless = true, .seed = 1});
  engine::AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& engine = *TheEngine();
  std::vector<uint8_t> bytes(data, data + size);
  engine::LogCapture log;
  std::shared_ptr<engine::Asset> asset = engine::AssetCatalog::LoadFromMemory("fuzz/input.json", bytes);
  if (!asset) {
    // One line that names the file: the address, then the place.
    FUZZ_CHECK(log.Errors().size() == 1, "a refused file gave other than one error line");
    FUZZ_CHECK(log.Errors()[0].find("fuzz/input.json") != std::string::npos,
               "the error does not name the file");
    return 0;
  }
  if (asset->TemplateRoot()) {
    engine::GameObject* made = engine::Instantiate(asset);
    FUZZ_CHECK(made != nullptr, "a loaded prefab cannot be created");
    engine.Run(3);
    engine::Destroy(made);
    engine.Run(1);
  }
  // Whatever the content left behind goes before the next input.
  engine::Scene& scene = engine.GetScene();
  for (engine::Transform* root : std::vector(scene.Roots())) engine::Destroy(&root->GetGameObject());
  engine.Run(1);
  EventManager::RemoveAllEvents();
  return 0;
}
