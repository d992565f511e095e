// A headless playfield for the gameplay tests: a fixed frame time, a seeded generator, the real ball and
// block templates, and builders for a turret, a spawner, walls and blocks placed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/loop/harness.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "gameplay/ball.h"
#include "gameplay/block.h"
#include "gameplay/block_spawner.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"
#include "skills/skill_base.h"
#include "ui/default_ui.h"

namespace gameplay_test {

using namespace engine;

/// One firing of a recording skill.
struct SkillCall {
  技能触发时机 timing;
  小球* ball;
  size_t listSize;
  方块* cube;                     // entry 0, or nullptr
  std::optional<Vec2> direction;  // entry 1
  const SkillArgs* listAddress;
  Vec2 ballDirection;  // the ball's direction when the skill ran
  bool ballListed;     // the ball was among the turret's live balls
  bool ballActive;
};

/// A skill that records every firing in a log shared by all its copies (the log is not a registered field, so
/// the copies made for the template and the balls keep pointing at it).
class 记录技能 : public SkillBase {
 public:
  std::shared_ptr<std::vector<SkillCall>> calls = std::make_shared<std::vector<SkillCall>>();
  /// Extra work after recording, for tests that need a skill to act.
  std::function<void(小球*, const SkillArgs&)> then;

  void SkillBody(小球* _小球, const SkillArgs& list) override;
};

inline std::shared_ptr<记录技能> RecordingSkill(技能触发时机 timing,
                                                std::shared_ptr<std::vector<SkillCall>> calls = nullptr) {
  auto skill = std::make_shared<记录技能>();
  skill->技能触发时机 = timing;
  if (calls) skill->calls = std::move(calls);
  return skill;
}

/// Counts the defeat screen's showings: it hides itself again each time it is shown.
class DefeatCounter : public Component {
 public:
  static inline int count = 0;

 protected:
  void OnEnable() override {
    ++count;
    GetGameObject().SetActive(false);
  }
};

class GameplayTest : public ::testing::Test {
 protected:
  explicit GameplayTest(float frameTime = 1.f / 60.f, uint64_t seed = 7) : h(seed, frameTime) {
    EventManager::RemoveAllEvents();
    AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
    Settings::Reset();
    DefeatCounter::count = 0;
  }
  ~GameplayTest() override { Settings::Reset(); }

  static GameObject* Template(const std::string& address) {
    auto asset = AssetCatalog::LoadNow(address);
    return asset ? asset->TemplateRoot() : nullptr;
  }
  static GameObject* BallTemplate() { return Template("prefabs/ball.json"); }
  static GameObject* BlockTemplate() { return Template("prefabs/block.json"); }

  /// A turret facing up at pos with the start values of the game-scene content; setup runs before it wakes.
  炮台* MakeTurret(Vec3 pos = {0, -7.4f, 0}, const std::function<void(炮台&)>& setup = {}) {
    GameObject* go = CreateGameObject("炮台");
    go->GetTransform().SetPosition(pos);
    炮台* turret = nullptr;
    {
      Scene::WakeBatch batch(h.GetScene());
      go->AddComponent<LineRenderer>();
      turret = go->AddComponent<炮台>();
      turret->小球GameObject = BallTemplate();
      turret->小球属性.攻击力 = 3;
      turret->小球属性.速度 = 10;
      turret->小球属性.持续时间 = 20;
      turret->小球个数 = 1;
      turret->间隔 = 100;
      if (setup) setup(*turret);
    }
    return turret;
  }

  /// A spawner with the real block template. It spawns its first row before its first frame.
  方块生成器* MakeSpawner() {
    GameObject* go = CreateGameObject("方块生成器");
    Scene::WakeBatch batch(h.GetScene());
    auto* spawner = go->AddComponent<方块生成器>();
    spawner->方块预设 = BlockTemplate();
    return spawner;
  }

  /// A box collider on the layer.
  GameObject* MakeBox(Vec2 center, Vec2 size, const char* layer = "Wall") {
    GameObject* go = CreateGameObject(std::string(layer) + "Box");
    go->SetLayer(LayerMask::NameToLayer(layer));
    go->GetTransform().SetPosition({center.x, center.y, 0});
    // The size is read when the collider wakes.
    Scene::WakeBatch batch(h.GetScene());
    go->AddComponent<BoxCollider2D>()->size = size;
    return go;
  }

  /// Walls around the field x -4.5..4.5, y -8..8.
  void MakeField() {
    MakeBox({-5, 0}, {1, 18});
    MakeBox({5, 0}, {1, 18});
    MakeBox({0, 8.5f}, {11, 1});
    MakeBox({0, -8.5f}, {11, 1});
  }

  /// A block of the real template in the cell, listed in the spawner's blocks when one exists.
  方块* MakeBlock(int life, int x, int y) {
    GameObject* go = Instantiate(*BlockTemplate());
    auto* cube = go->GetComponent<方块>();
    cube->InitCube(life, x);
    cube->yIndex = y;
    cube->UpdatePos();
    if (方块生成器* spawner = 方块生成器::Instance()) spawner->Cubes.emplace_back(cube);
    return cube;
  }

  /// The defeat screen, with a counter of its showings.
  void MakeDefeatScreen() {
    GameObject* go = CreateGameObject("DefaultUI");
    go->AddComponent<DefaultUI>();
    go->AddComponent<DefeatCounter>();
  }

  /// Every ball object made in this run, pooled or flying.
  std::vector<小球*> AllBalls() {
    std::vector<小球*> out;
    for (Transform* root : h.GetScene().Roots()) {
      for (小球* b : root->GetGameObject().GetComponentsInChildren<小球>(true)) out.push_back(b);
    }
    return out;
  }

  static float SignedZ(const Transform& t) {
    float z = t.LocalEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
  }

  Harness h;
};

}  // namespace gameplay_test
