#include "skill_fixture.h"

#include <algorithm>

#include "engine/serialize/serialize.h"

namespace skills_test {

CV_CLASS(计数技能, SkillBase) {}

SkillTest::SkillTest(float frameTime, uint64_t seed) : h(seed, frameTime) {
  // Handlers are held statically, so those of an earlier test would otherwise still be called by
  // the events sent here.
  EventManager::RemoveAllEvents();
  AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  GameObject* go = CreateGameObject("炮台");
  go->GetTransform().SetPosition({0, -7.4f, 0});
  {
    Scene::WakeBatch batch(h.GetScene());
    go->AddComponent<LineRenderer>();
    turret = go->AddComponent<炮台>();
    turret->小球GameObject = AssetCatalog::LoadNow("prefabs/ball.json")->TemplateRoot();
    turret->小球属性.攻击力 = 3;
    turret->小球属性.速度 = 10;
    turret->小球属性.持续时间 = 20;
  }
  GameObject* grid = CreateGameObject("方块生成器");
  {
    Scene::WakeBatch batch(h.GetScene());
    spawner = grid->AddComponent<方块生成器>();
    spawner->方块预设 = AssetCatalog::LoadNow("prefabs/block.json")->TemplateRoot();
  }
  h.Step(1);  // the spawner's first row, cleared away: the tests place their own blocks
  EventManager::DispatchEvent("放弃");
  h.Step(1);
  spawner->上一轮伤害 = 0;
}

方块* SkillTest::MakeBlock(int life, int x, int y) {
  GameObject* go = Instantiate(*spawner->方块预设);
  auto* cube = go->GetComponent<方块>();
  cube->InitCube(life, x);
  cube->yIndex = y;
  // Comes after both the column and yIndex are set, so the block is placed for the final cell.
  cube->UpdatePos();
  spawner->Cubes.emplace_back(cube);
  return cube;
}

GameObject* SkillTest::MakeWall(Vec2 center, Vec2 size) {
  GameObject* go = CreateGameObject("Wall");
  go->SetLayer(LayerMask::NameToLayer("Wall"));
  go->GetTransform().SetPosition({center.x, center.y, 0});
  Scene::WakeBatch batch(h.GetScene());  // the collider reads its size when it wakes
  go->AddComponent<BoxCollider2D>()->size = size;
  return go;
}

小球* SkillTest::Spawn(Vec3 pos, Vec2 direction, const std::function<void(::小球属性&)>& setup) {
  ::小球属性 record = turret->小球属性;
  if (setup) setup(record);
  return turret->SpawnBall(pos, record, {direction.x, direction.y, 0});
}

小球* SkillTest::Unlisted(const std::function<void(::小球属性&)>& setup) {
  小球* ball = Spawn({0, 0, 0}, {0, 1}, setup);
  turret->小球s.Remove(ball);
  return ball;
}

std::shared_ptr<ItemData> SkillTest::Item(std::shared_ptr<SkillBase> skill, std::shared_ptr<SkillData> data) {
  auto item = std::make_shared<ItemData>();
  item->品质 = 1;
  item->技能 = std::move(skill);
  item->技能数据 = std::move(data);
  return item;
}

void SkillTest::Take(const std::shared_ptr<ItemData>& item, int times) {
  for (int i = 0; i < times; ++i) turret->AddItemData(item);
}

std::shared_ptr<int> SkillTest::CountFirings(技能触发时机 timing) {
  auto skill = std::make_shared<计数技能>();
  skill->技能触发时机 = timing;
  // Pushed straight into the template's list, past AddItemData, so no record is merged. Balls
  // spawned before this call aren't counted.
  turret->小球属性.SkillBases->push_back(skill);
  return skill->count;
}

}  // namespace skills_test
