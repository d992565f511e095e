#include "bench_game.h"

#include <cmath>
#include <random>
#include <stdexcept>

#include "core/config_manager.h"
#include "core/event_manager.h"
#include "core/sound_data.h"
#include "engine/assets/assets.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "gameplay/game_manager.h"

BenchGame::BenchGame(uint64_t seed) : placeSeed_(static_cast<uint32_t>(seed)) {
  EventManager::RemoveAllEvents();
  harness_ = std::make_unique<engine::Harness>(seed, 1.f / 60.f);
  engine::AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  engine::Settings::Reset();
  // The field's layers, as the game defines them from its settings when it boots.
  engine::LayerMask::DefineFromSettings();
  items_ = std::dynamic_pointer_cast<ItemConfig>(engine::AssetCatalog::LoadNow("tables/items.json"));
  if (!items_) throw std::runtime_error("the item table did not load");
  // What the main content holds: the tables' holder with the sounds and the items.
  engine::GameObject* holders = engine::CreateGameObject("Main");
  {
    engine::Scene::WakeBatch batch(harness_->GetScene());
    auto* config = holders->AddComponent<ConfigManager>();
    config->SoundData =
        std::dynamic_pointer_cast<SoundData>(engine::AssetCatalog::LoadNow("tables/sounds.json"));
    config->ItemConfig = items_;
  }
  GameManager::Instance()->StartGame();
  if (!harness_->StepUntil([] { return 方块生成器::Instance() && 方块生成器::Instance()->num > 0; }, 300))
    throw std::runtime_error("the game scene did not start");
  turret_ = 炮台::Instance();
  spawner_ = 方块生成器::Instance();
  // The first row is drawn at random; the field is laid out by FillField instead.
  for (const engine::Handle<方块>& cube : spawner_->Cubes) {
    if (cube) engine::Destroy(&cube->GetGameObject());
  }
  spawner_->Cubes.clear();
  harness_->Step(1);
}

BenchGame::~BenchGame() {
  harness_.reset();
  EventManager::RemoveAllEvents();
}

void BenchGame::TakeItems(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    bool found = false;
    for (const auto& item : items_->ItemDatas) {
      auto it = item->名字.find(语言枚举::中文);
      if (it == item->名字.end() || it->second != name) continue;
      turret_->AddItemData(item);
      found = true;
      break;
    }
    if (!found) throw std::runtime_error("no item named " + name);
  }
}

void BenchGame::TakeAllItems() {
  for (const auto& item : items_->ItemDatas) turret_->AddItemData(item);
}

void BenchGame::FillField() {
  for (int row = 13; row >= 7; --row) {
    for (int column = 1; column <= 8; ++column) {
      spawner_->SpawnCube(column, kBlockLife);
      方块* cube = spawner_->Cubes.back().Get();
      cube->yIndex = row;
      cube->UpdatePos();
    }
  }
  harness_->Step(1);  // the blocks take their rest scale and subscribe before their first frame
}

void BenchGame::RestoreLives() {
  for (const engine::Handle<方块>& cube : spawner_->Cubes) {
    if (方块* b = cube.Get()) b->生命值 = kBlockLife;
  }
}

void BenchGame::SpawnBalls(int n, float duration) {
  std::mt19937 rng(placeSeed_++);
  std::uniform_real_distribution<float> unit(0, 1);
  ::小球属性 attributes = turret_->小球属性;
  attributes.持续时间 = duration;
  for (int i = 0; i < n; ++i) {
    // Below the blocks (row 7's lower edge is at y = 0.05) and inside the walls (x = +-4.5, y = -8).
    const engine::Vec3 at{unit(rng) * 8.4f - 4.2f, unit(rng) * 7.f - 7.7f, 0};
    const float a = unit(rng) * 6.2831853f;
    turret_->SpawnBall(at, attributes, {std::cos(a), std::sin(a), 0});
  }
}

void BenchGame::Frame() {
  harness_->GetEngine().RunFrame();
}
