// A headless game for the skill tests: a seeded generator and a fixed frame time, a turret with the start
// values of the game scene, an emptied spawner whose grid the tests fill by hand, balls taken from the pool
// like a volley's, and items built in code.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/scene/layers.h"
#include "engine/physics/physics.h"
#include "engine/assets/prefab.h"
#include "engine/scene/scene.h"
#include "gameplay/ball.h"
#include "gameplay/block.h"
#include "gameplay/block_spawner.h"
#include "gameplay/turret.h"
#include "skills/item_data.h"
#include "skills/skill_base.h"

namespace skills_test {

using namespace engine;

/// Counts the firings of one timing in a counter shared by all its copies (not a registered field, so the
/// copies in the template and the balls keep pointing at it).
class 计数技能 : public SkillBase {
 public:
  std::shared_ptr<int> count = std::make_shared<int>(0);
  void SkillBody(小球*, const SkillArgs&) override { ++*count; }
};

class SkillTest : public ::testing::Test {
 protected:
  explicit SkillTest(float frameTime = 1.f / 60.f, uint64_t seed = 5);

  /// A block of the real template in the cell, listed in the spawner's blocks.
  方块* MakeBlock(int life, int x, int y);
  /// A box collider on the layer "Wall".
  GameObject* MakeWall(Vec2 center, Vec2 size);
  /// A ball of a volley at pos, heading along direction: spawned by the turret from its template with the
  /// template's skills (the spawn skills run), and listed among the live balls. setup edits the record
  /// first.
  小球* Spawn(Vec3 pos = {0, 0, 0}, Vec2 direction = {0, 1},
              const std::function<void(::小球属性&)>& setup = {});
  /// A spawned ball taken off the live list again, as at its spawn or its death.
  小球* Unlisted(const std::function<void(::小球属性&)>& setup = {});
  /// An item granting the skill with the data (either may be empty), quality 1.
  static std::shared_ptr<ItemData> Item(std::shared_ptr<SkillBase> skill, std::shared_ptr<SkillData> data);
  /// The turret takes the item `times` times.
  void Take(const std::shared_ptr<ItemData>& item, int times = 1);
  /// A hit list: the struck block and the direction before the bounce.
  static SkillArgs Hit(方块* cube, Vec2 before = {0, 1}) { return SkillArgs{cube, before}; }
  /// Adds a counting skill of the timing to the template; returns its counter.
  std::shared_ptr<int> CountFirings(技能触发时机 timing);

  Harness h;
  炮台* turret = nullptr;
  方块生成器* spawner = nullptr;
};

}  // namespace skills_test
