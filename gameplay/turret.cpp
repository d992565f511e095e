#include "gameplay/turret.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/function_library.h"
#include "core/pool_manager.h"
#include "core/saturating_math.h"
#include "engine/base/log.h"
#include "engine/loop/tween.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "gameplay/block_spawner.h"
#include "gameplay/game_manager.h"
#include "ui/choose_ui.h"
#include "ui/initial_bonus_ui.h"
#include "ui/item_list.h"
#include "ui/transition_ui.h"

void 炮台::Awake() {
  LiveInstance<炮台>::Hold(this);
  _LineRenderer = GetGameObject().GetComponent<engine::LineRenderer>();
  LevelUp();
  // The initial bonus of a panel closed while this game's content was still loading.
  初始加成UI::GiveOwedBonus(*this);
  重新计算攻击力();
  // The transition that started the game uncovers the playfield now that it exists.
  if (转场UI* transition = 转场UI::Instance()) transition->结束转场();
}

void 炮台::OnDestroy() {
  LiveInstance<炮台>::Release(this);
}

void 炮台::开火() {
  if (!CanFire) return;
  // Disarmed before the volley starts: a volley without balls reaches its end step inside this call and
  // re-arms there.
  CanFire = false;
  StartTask(Spawn小球());
}

engine::Task 炮台::Spawn小球() {
  for (int i = 0; i < 小球个数; ++i) {
    engine::Transform& t = GetTransform();
    SpawnBall(t.Position(), 小球属性, t.Up());
    co_await engine::Delay(间隔);
  }
  while (true) {
    // A ball object removed from the scene can no longer return itself.
    小球s.RemoveIf([](const engine::Handle<小球>& h) { return !h; });
    if (小球s.empty()) break;
    co_await engine::Delay(500);
  }
  if (GameManager::Instance()->GameState != GameState::Begin) co_return;
  if (ChooseUI* choose = ChooseUI::Instance()) choose->OpenChooseUI();
  CanFire = true;
  if (方块生成器* spawner = 方块生成器::Instance()) spawner->SpawnNextGroupCube();
}

小球* 炮台::SpawnBall(engine::Vec3 Pos, ::小球属性 _小球属性, engine::Vec3 direction) {
  engine::GameObject* go = PoolManager::Instance()->GetGameObject("小球", 小球GameObject.Get(), nullptr, Pos,
                                                                  engine::Quat::Identity(), 1);
  小球* ball = go->GetComponent<小球>();
  if (!ball) {
    engine::Log::Error("炮台: the ball template has no 小球; no ball was spawned");
    PoolManager::Instance()->AddGameObjectToPool(go);
    return nullptr;
  }
  ball->Initialized(_小球属性);
  ball->小球属性.Direction = {direction.x, direction.y};
  小球s.Add(ball);
  return ball;
}

void 炮台::AddExp(int exp) {
  NowExp = SaturatingMath::Add(NowExp, exp);
  // One gain can cross several levels. At level 4, which needs 24, 20 + 10 experience leaves 6 and
  // raises the level to 5. The old requirement has to be subtracted before LevelUp replaces it.
  while (NowExp >= NextLevelExp) {
    NowExp = SaturatingMath::Sub(NowExp, NextLevelExp);
    LevelUp();
    缓存等级 = SaturatingMath::Add(缓存等级, 1);
  }
  if (LevelText) LevelText->text = "LV:" + std::to_string(Level);
  if (engine::Image* bar = ExpBar.Get()) {
    engine::Tweens::Float(*bar, bar, &bar->fillAmount,
                          static_cast<float>(NowExp) / static_cast<float>(NextLevelExp), 0.2f);
  }
}

void 炮台::LevelUp() {
  const int L = SaturatingMath::Add(Level, 1);
  Level = L;
  // Single precision in this order: level 63 needs 202119, where doubles would give 202118.
  const float fl = static_cast<float>(L);
  // The result is sqrt(L) * (L * L * (L + 1) / 10 + L). For level 4: 0.8 * 5 * 4 * 0.5 = 8, plus 4
  // is 12, times 2 gives 24.
  float a = fl / 5.f;
  a = a * static_cast<float>(SaturatingMath::Add(L, 1));
  a = a * fl;
  a = a * 0.5f;
  a = a + fl;
  NextLevelExp = SaturatingMath::FromFloat(std::sqrt(fl) * a);
  if (engine::Text* text = LevelText.Get()) {
    engine::Handle<engine::Transform> target(&text->GetTransform());
    engine::Tweens::Scale(text->GetTransform(), 1.2f, 0.1f).OnComplete([target] {
      if (target) engine::Tweens::Scale(*target, 1.f, 0.3f);
    });
  }
}

void 炮台::重新计算攻击力() {
  AllDamage = SaturatingMath::Mul(小球属性.攻击力, 小球个数);
  if (伤害值) 伤害值->text = std::to_string(AllDamage);
}

std::shared_ptr<SkillData> 炮台::FindSkillData(const std::type_info& type) const {
  std::shared_ptr<SkillData> found;
  for (const auto& record : SkillDatas) {
    // The scan goes on after a match, so the last one wins. Empty entries are skipped before their
    // class is asked for.
    if (record && typeid(*record) == type) found = record;
  }
  return found;
}

SkillData* 炮台::FindSkillDataRecord(const std::type_info& type) const {
  SkillData* found = nullptr;
  for (const auto& record : SkillDatas) {
    if (record && typeid(*record) == type) found = record.get();
  }
  return found;
}

void 炮台::AddItemData(const std::shared_ptr<ItemData>& _itemData) {
  if (!_itemData) return;
  if (_itemData->技能) {
    if (!小球属性.SkillBases)
      小球属性.SkillBases = std::make_shared<std::vector<std::shared_ptr<SkillBase>>>();
    小球属性.SkillBases->push_back(FunctionLibrary::DeepCopy(_itemData->技能));
  }
  if (const std::shared_ptr<SkillData>& data = _itemData->技能数据) {
    std::shared_ptr<SkillData> record = FindSkillData(typeid(*data));
    if (!record) {
      // A fresh record of the item's own class, every field 0.
      const engine::TypeInfo* info = engine::TypeRegistry::Find(typeid(*data));
      if (!info || !info->makeObject) {
        engine::Log::Error(std::string("炮台: the skill data class ") + typeid(*data).name() +
                           " is not registered; its data was not taken");
      } else {
        record = std::dynamic_pointer_cast<SkillData>(info->makeObject());
        SkillDatas.push_back(record);
      }
    }
    if (record) record->Add(*FunctionLibrary::DeepCopy(data));
  }
  if (ItemList* list = ItemList::Instance()) list->AddItem(_itemData);
}

CV_COMPONENT(炮台) {
  f.Field("小球GameObject", &炮台::小球GameObject);
  f.Field("小球属性", &炮台::小球属性);
  f.Field("小球个数", &炮台::小球个数);
  f.Field("SkillDatas", &炮台::SkillDatas);
  f.Field("间隔", &炮台::间隔);
  f.Field("伤害值", &炮台::伤害值);
  f.Field("Level", &炮台::Level);
  f.Field("NowExp", &炮台::NowExp);
  f.Field("解锁提示", &炮台::解锁提示);
  f.Field("LevelText", &炮台::LevelText);
  f.Field("ExpBar", &炮台::ExpBar);
  f.Field("缓存等级", &炮台::缓存等级);
  f.Method("开火", &炮台::开火);
}
