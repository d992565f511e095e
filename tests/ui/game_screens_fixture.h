// The in-game screens on the real game-scene content, headless: a fixed frame time, a seeded generator, a
// logged-in profile, the real language table, a small item table of test skills, and an achievement table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/achievements_data.h"
#include "core/config_manager.h"
#include "core/event_manager.h"
#include "core/language_manager.h"
#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/loop/harness.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "gameplay/block_spawner.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"
#include "online/ads_service.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"
#include "skills/item_config.h"
#include "skills/skill_base.h"
#include "skills/skill_data.h"
#include "ui/ball_information_view.h"
#include "ui/choose_ui.h"
#include "ui/custom_button.h"
#include "ui/default_ui.h"
#include "ui/item_button.h"
#include "ui/item_list.h"
#include "ui/tips_ui.h"

namespace screens_test {

using namespace engine;

/// A skill that does nothing but carry an authored field.
class 测试技能 : public SkillBase {
 public:
  int 强度 = 0;
  void SkillBody(小球*, const SkillArgs&) override {}
};

/// Its data record; merging adds.
class 测试技能Data : public SkillData {
 public:
  int 强度 = 0;
  void Add(const SkillData& b) override { 强度 += static_cast<const 测试技能Data&>(b).强度; }
};

/// An item of a 测试技能 with the strength, its data record with dataStrength, named in all seven languages
/// ("<english>" in English, "中<english>" in 中文, "<english>-xx" in the others).
std::shared_ptr<ItemData> MakeItem(const std::string& english, int quality, int strength = 1,
                                   int dataStrength = 1);

/// Every request the game sends to the embedded backend, in order; the requests are carried on to it.
class RecordingTransport : public BackendTransport {
 public:
  explicit RecordingTransport(std::shared_ptr<BackendTransport> inner) : inner_(std::move(inner)) {}
  void Send(const std::string& operation, nlohmann::json request,
            std::function<void(nlohmann::json response)> done) override;

  std::vector<std::pair<std::string, nlohmann::json>> sent;

 private:
  std::shared_ptr<BackendTransport> inner_;
};

class GameScreensTest : public ::testing::Test {
 protected:
  explicit GameScreensTest(uint64_t seed = 11);
  ~GameScreensTest() override;

  /// Starts a game the way the start screen does and runs until its content has woken, spawned its first
  /// row, and the choice screen has hidden itself and passed its first reopening.
  void StartGame();
  /// Runs frames until the predicate holds; false when it did not within the budget.
  template <class Pred>
  bool StepUntil(Pred pred, int64_t maxFrames = 600) {
    return h.StepUntil(pred, maxFrames);
  }

  炮台& Turret() { return *炮台::Instance(); }
  方块生成器& Spawner() { return *方块生成器::Instance(); }
  ChooseUI& Choose() { return *ChooseUI::Instance(); }
  ItemButton& Button(size_t i) { return *ChooseUI::Instance()->ItemButtons.at(i); }
  ItemList& Strip() { return *ItemList::Instance(); }
  TipsUI& Tips() { return *TipsUI::Instance(); }
  DefaultUI& Defeat() { return *DefaultUI::Instance(); }
  UserData& Profile() { return *backend->UserData; }
  /// The first object of the game-scene content with the name, active or not.
  GameObject* InScene(const std::string& name) const;
  template <class T>
  T* ComponentInScene() const {
    GameObject* scene = GameManager::Instance()->GameSceneObject();
    return scene ? scene->GetComponentInChildren<T>(true) : nullptr;
  }

  /// Presses and releases the pointer on the middle of the object's rectangle, then runs two frames: the
  /// click is dispatched and the button's action (delay 0) runs. Only what is on top there receives it.
  void Tap(const GameObject& target);
  /// Fills the button with an offer of the kind until it offers the attribute.
  static void OfferAttribute(ItemButton& button, 属性类型 attribute);
  /// How many copies of the item's skill the turret's template holds.
  size_t CopiesInTemplate(const ItemData& item);
  /// The rows of the item strip, in child order (the destroyed ones are gone after the end of a frame).
  std::vector<GameObject*> StripRows();
  /// The count text of a row.
  static std::string RowCount(const GameObject& row);

  /// Makes the rewarded-advert front ready (it initialises the service when it wakes, and a placement takes
  /// AdsService::kLoadSeconds to load), with the outcome every view will have. A front that does not get
  /// ready fails the test.
  void MakeAdvertFrontReady(ShowResult outcome);
  /// Logs the player in to the embedded backend whose requests are recorded, and forgets the requests so
  /// far.
  void LogInToRecordedBackend();

  Harness h;
  BackendManager* backend = nullptr;
  LanguageManager* languages = nullptr;
  ConfigManager* config = nullptr;
  std::shared_ptr<ItemConfig> items = std::make_shared<ItemConfig>();
  /// Entry 0 is (1, 2, 3), a colour no test reaches; entry 1 is (3, 10, 21), the start template with one
  /// more duration.
  std::shared_ptr<AchievementsData> achievements = std::make_shared<AchievementsData>();
  /// The embedded backend in memory that the game's client talks to.
  std::shared_ptr<RecordingTransport> transport;
};

}  // namespace screens_test
