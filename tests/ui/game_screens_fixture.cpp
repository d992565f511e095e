#include "game_screens_fixture.h"

#include <algorithm>

#include "core/live_instance.h"
#include "engine/serialize/serialize.h"
#include "online/ads_manager.h"
#include "online/ads_service.h"
#include "test_server.h"

namespace screens_test {

CV_CLASS(测试技能, SkillBase) {
  f.Field("强度", &测试技能::强度);
}
CV_CLASS(测试技能Data, SkillData) {
  f.Field("强度", &测试技能Data::强度);
}

std::shared_ptr<ItemData> MakeItem(const std::string& english, int quality, int strength, int dataStrength) {
  auto item = std::make_shared<ItemData>();
  item->品质 = quality;
  item->Icon = std::make_shared<Sprite>();
  auto skill = std::make_shared<测试技能>();
  skill->强度 = strength;
  item->技能 = skill;
  auto data = std::make_shared<测试技能Data>();
  data->强度 = dataStrength;
  item->技能数据 = data;
  // Gives each of kLanguages a numbered text first, such as "Spark-3" for the value 3. The lines
  // after the loop then replace some of them, so the order matters; the 中文 description keeps its
  // numbered form.
  for (语言枚举 language : kLanguages) {
    const std::string suffix = "-" + std::to_string(static_cast<int>(language));
    item->名字[language] = english + suffix;
    item->描述[language] = english + " does things" + suffix;
  }
  item->名字[语言枚举::English] = english;
  item->名字[语言枚举::中文] = "中" + english;
  item->描述[语言枚举::English] = english + " does things";
  return item;
}

void RecordingTransport::Send(const std::string& operation, nlohmann::json request,
                              std::function<void(nlohmann::json response)> done) {
  // Copied before the request is moved on; the other way round the record would hold a moved-from
  // value.
  sent.emplace_back(operation, request);
  inner_->Send(operation, std::move(request), std::move(done));
}

GameScreensTest::GameScreensTest(uint64_t seed) : h(seed, 1.f / 60.f) {
  EventManager::RemoveAllEvents();
  AssetCatalog::Configure({CV_CONTENT_DIR, /*threaded=*/false});
  Settings::Reset();

  // The profile of a logged-in player. Its service never wakes here, so no login of its own starts: the
  // screens only read the instance and the profile.
  GameObject* online = h.GetScene().CreateGameObject("Online");
  online->SetActive(false);
  backend = online->AddComponent<BackendManager>();
  backend->UserData = std::make_shared<UserData>();
  backend->UserData->语言枚举 = 语言枚举::English;
  backend->UserData->玩过 = true;
  LiveInstance<BackendManager>::Hold(backend);
  // Whatever the game sends goes to an embedded backend in memory, never to the player's own database.
  transport = std::make_shared<RecordingTransport>(cv_test::MakeTestBackend());
  BackendClient::Use(transport).TitleId = "CHROMAVOLLEY";

  items->ItemDatas = {MakeItem("Spark", 1), MakeItem("Storm", 3)};
  achievements->AchievementsConfigs = {
      {{1, 2, 3, 255}, {{语言枚举::中文, "另一色"}, {语言枚举::English, "Other colour"}}},
      {{3, 10, 21, 255}, {{语言枚举::中文, "测试色"}, {语言枚举::English, "Test colour"}}}};

  GameObject* services = h.GetScene().CreateGameObject("Services");
  Scene::WakeBatch batch(h.GetScene());
  languages = services->AddComponent<LanguageManager>();
  languages->LanguageData =
      std::dynamic_pointer_cast<LanguageData>(AssetCatalog::LoadNow("tables/languages.json"));
  config = services->AddComponent<ConfigManager>();
  config->ItemConfig = items;
  config->AchievementsData = achievements;
}

GameScreensTest::~GameScreensTest() {
  LiveInstance<BackendManager>::Release(backend);
  Settings::Reset();
}

void GameScreensTest::StartGame() {
  GameManager::Instance()->StartGame();
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance()->GameSceneObject() != nullptr; }, 400));
  // Past the choice screen's first reopening, 0.1 s after it hid itself.
  h.Step(10);
  ASSERT_TRUE(炮台::Instance());
  ASSERT_TRUE(方块生成器::Instance());
  ASSERT_TRUE(ChooseUI::Instance());
  ASSERT_TRUE(ItemList::Instance());
  ASSERT_TRUE(TipsUI::Instance());
  ASSERT_TRUE(DefaultUI::Instance());
}

GameObject* GameScreensTest::InScene(const std::string& name) const {
  GameObject* scene = GameManager::Instance()->GameSceneObject();
  if (!scene) return nullptr;
  // Depth-first with an explicit stack. Children are pushed in reverse, so for A and B it visits
  // A, then A's children, then B, and the first match is the first in hierarchy order.
  std::vector<Transform*> todo{&scene->GetTransform()};
  while (!todo.empty()) {
    Transform* t = todo.back();
    todo.pop_back();
    if (t->GetGameObject().Name() == name) return &t->GetGameObject();
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) todo.push_back(*it);
  }
  return nullptr;
}

void GameScreensTest::Tap(const GameObject& target) {
  auto* rect = target.GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr) << target.Name();
  const auto corners = rect->ScreenCorners();
  // Corners 0 and 2 are opposite, so their midpoint is the centre even for a rotated rectangle.
  const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  EventSystem::Current().PointerDown(0, centre);
  EventSystem::Current().PointerUp(0, centre);
  h.Step(2);
}

// Redraws the offer until it matches. The condition is tested before each draw, so a button that
// already fits is left alone, and 200 draws bound the loop.
void GameScreensTest::OfferAttribute(ItemButton& button, 属性类型 attribute) {
  for (int i = 0;
       i < 200 && !(button.OfferedType() == ItemType::修改属性 && button.OfferedAttribute() == attribute);
       ++i) {
    button.InitItemButton(ItemType::修改属性);
  }
  ASSERT_EQ(button.OfferedAttribute(), attribute);
}

size_t GameScreensTest::CopiesInTemplate(const ItemData& item) {
  const auto& skills = Turret().小球属性.SkillBases;
  return static_cast<size_t>(
      std::count_if(skills->begin(), skills->end(),
                    [&](const std::shared_ptr<SkillBase>& s) { return s && s->IsCopyOf(*item.技能); }));
}

std::vector<GameObject*> GameScreensTest::StripRows() {
  std::vector<GameObject*> rows;
  Transform* root = Strip().Root.Get();
  for (Transform* child : root->Children()) rows.push_back(&child->GetGameObject());
  return rows;
}

std::string GameScreensTest::RowCount(const GameObject& row) {
  auto* text = row.GetComponentInChildren<Text>(true);
  return text ? text->text : "<no text>";
}

void GameScreensTest::MakeAdvertFrontReady(ShowResult outcome) {
  AdsService::Get().SetHeadlessOutcome(outcome);
  AdsManager::Instance();
  ASSERT_TRUE(AdsService::Get().IsInitialized()) << "the advert front did not initialise the service";
  h.Step(static_cast<int64_t>(AdsService::kLoadSeconds * 60) + 2);
  ASSERT_TRUE(AdsService::Get().IsReady("Rewarded_Android")) << "the rewarded placement did not load";
}

void GameScreensTest::LogInToRecordedBackend() {
  bool loggedIn = false;
  BackendClient::Get().LoginWithDeviceId(
      "screens-test-device", true, [&](const LoginResult&) { loggedIn = true; }, nullptr);
  h.Step(2);
  ASSERT_TRUE(loggedIn) << "the embedded backend refused the login";
  transport->sent.clear();
}

}  // namespace screens_test
