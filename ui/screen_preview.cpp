#include "ui/screen_preview.h"

#include <array>
#include <memory>
#include <utility>

#include "core/config_manager.h"
#include "core/main_manager.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui.h"
#include "gameplay/block_spawner.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"
#include "online/ads_manager.h"
#include "online/advert_panel.h"
#include "online/backend_manager.h"
#include "ui/achievement_ui.h"
#include "ui/ball_information_view.h"
#include "ui/choose_ui.h"
#include "ui/default_ui.h"
#include "ui/initial_bonus_ui.h"
#include "ui/item_button.h"
#include "ui/item_list.h"
#include "ui/load_ui.h"
#include "ui/rank_ui.h"
#include "ui/start_ui.h"
#include "ui/tips_ui.h"

namespace {

using engine::GameObject;

struct Named {
  ScreenPreview::Screen screen;
  std::string_view name;
};

constexpr std::array<Named, 14> kScreens{{{ScreenPreview::Screen::Language, "language"},
                                          {ScreenPreview::Screen::Start, "start"},
                                          {ScreenPreview::Screen::Loading, "loading"},
                                          {ScreenPreview::Screen::Leaderboard, "leaderboard"},
                                          {ScreenPreview::Screen::Achievements, "achievements"},
                                          {ScreenPreview::Screen::Bonus, "bonus"},
                                          {ScreenPreview::Screen::Hints, "hints"},
                                          {ScreenPreview::Screen::Play, "play"},
                                          {ScreenPreview::Screen::Choice, "choice"},
                                          {ScreenPreview::Screen::Tips, "tips"},
                                          {ScreenPreview::Screen::Defeat, "defeat"},
                                          {ScreenPreview::Screen::BallInfo, "ball-info"},
                                          {ScreenPreview::Screen::Advert, "advert"},
                                          {ScreenPreview::Screen::Unlock, "unlock"}}};

// The four offers that are not items: the three attributes, then one more ball.
constexpr int kFixedOffers = 4;

// The first n code points of UTF-8 text.
std::string Take(std::string_view text, size_t n) {
  size_t i = 0;
  for (size_t count = 0; i < text.size() && count < n; ++count) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

// Names of at least 25 characters; the scripts of the seven languages, accents, the widest Latin letter and
// pictographs, which the game's font may lack.
constexpr std::array<std::string_view, 9> kNameScripts{
    "超级无敌旋风小球大师天下第一永恒传说王者归来龙凤呈祥",
    "Maximilian_Wolfgang_Weber_the_Third",
    "최강의공던지기마스터이자전설의블록파괴자입니다만",
    "ボールマスター伝説の勇者ブロック破壊王になりたい人",
    "Константин_Великолепный_Первый",
    "Éléonore-Françoise_Dupré_de_Lâge",
    "Guillermo_Rodríguez_Peñas_Ibáñez",
    "\U0001F525Ball\U0001F600Master\U0001F3AFChampion\u26A1Volley\U0001F308",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWW"};

constexpr int kNameLength = 25;

size_t ScriptOf(语言枚举 language) {
  switch (language) {
    case 语言枚举::English:
      return 1;
    case 语言枚举::한국어:
      return 2;
    case 语言枚举::日本語:
      return 3;
    case 语言枚举::Русский:
      return 4;
    case 语言枚举::Français:
      return 5;
    case 语言枚举::Español:
      return 6;
    default:
      return 0;
  }
}

GameObject* RootWith(const char* name) {
  for (engine::Transform* t : engine::Scene::Active().Roots()) {
    if (t->GetGameObject().Name() == name && t->GetGameObject().IsAlive()) return &t->GetGameObject();
  }
  return nullptr;
}

// The first component of the kind under the root object, hidden or not.
template <class T>
T* Under(GameObject* root) {
  return root ? root->GetComponentInChildren<T>(/*includeInactive=*/true) : nullptr;
}

void SetShown(GameObject* go, bool shown) {
  if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

// A screen that pops up is shown at rest, not part way through its pop.
void Settle(GameObject* go) {
  if (!go) return;
  engine::Tweens::Kill(&go->GetTransform());
  go->GetTransform().SetLocalScale({1, 1, 1});
}

// The panel that a list screen's open control shows: the first object below it with a show/hide target.
GameObject* PanelOf(engine::Component* screen) {
  if (!screen) return nullptr;
  for (engine::Transform* child : screen->GetTransform().Children()) {
    if (child->GetGameObject().Name().find("Panel") != std::string::npos) return &child->GetGameObject();
  }
  return nullptr;
}

GameObject* GameScene() {
  return GameManager::Instance()->GameSceneObject();
}

std::vector<std::shared_ptr<ItemData>> TableItems() {
  const ConfigManager* config = ConfigManager::Instance();
  return config && config->ItemConfig ? config->ItemConfig->ItemDatas
                                      : std::vector<std::shared_ptr<ItemData>>{};
}

void HideMainPanels() {
  GameObject* main = RootWith("Main");
  SetShown(PanelOf(Under<RankUI>(main)), false);
  SetShown(PanelOf(Under<AchievementUI>(main)), false);
  if (auto* bonus = Under<初始加成UI>(main)) SetShown(&bonus->GetGameObject(), false);
  if (auto* load = Under<LoadUI>(RootWith("LoadUI"))) SetShown(&load->GetGameObject(), false);
}

void HideGamePanels() {
  GameObject* scene = GameScene();
  if (auto* choose = Under<ChooseUI>(scene)) SetShown(&choose->GetGameObject(), false);
  if (auto* tips = Under<TipsUI>(scene)) {
    SetShown(&tips->GetGameObject(), false);
    SetShown(tips->信息.Get(), false);
  }
  if (auto* info = Under<BallInformationView>(scene)) SetShown(&info->GetGameObject(), false);
  if (auto* defeat = Under<DefaultUI>(scene)) SetShown(&defeat->GetGameObject(), false);
  if (炮台* turret = 炮台::Instance()) SetShown(turret->解锁提示.Get(), false);
  for (engine::Transform* t : engine::Scene::Active().Roots()) {
    if (t->GetGameObject().GetComponent<AdvertPanel>()) engine::Destroy(&t->GetGameObject());
  }
}

// Large figures: the widest numbers a long run shows.
void LargeFigures() {
  炮台* turret = 炮台::Instance();
  turret->小球属性.攻击力 = 99999;
  turret->小球属性.速度 = 99999;
  turret->小球属性.持续时间 = 99999.5f;
  turret->小球个数 = 999;
  if (方块生成器* spawner = 方块生成器::Instance()) spawner->num = 99999;
  BackendManager::Instance()->UserData->最好成绩 = 99999;
  GameManager::Instance()->新解锁颜色 = 16;
}

// A game some way in: a few levels, a handful of items in the strip.
void PlayFigures() {
  炮台* turret = 炮台::Instance();
  turret->小球属性.攻击力 = 12;
  turret->小球个数 = 5;
  turret->重新计算攻击力();
  if (engine::Text* level = turret->LevelText.Get()) level->text = "LV:8";
  // A field some rows deep, and the turret turned off the vertical.
  if (方块生成器* spawner = 方块生成器::Instance()) {
    while (spawner->num < 6) spawner->SpawnNextGroupCube();
  }
  turret->GetTransform().SetLocalEulerAngles({0, 0, 18});
  turret->瞄准辅助();
  if (ItemList* strip = ItemList::Instance(); strip && strip->Rows().empty()) {
    std::vector<std::shared_ptr<ItemData>> items = TableItems();
    for (size_t i = 0; i < items.size(); ++i) {
      for (size_t n = 0; n <= i % 3; ++n) strip->AddItem(items[i]);
    }
  }
}

void ShowOffers(int variant) {
  ChooseUI* choose = ChooseUI::Instance();
  std::vector<std::shared_ptr<ItemData>> items = TableItems();
  SetShown(&choose->GetGameObject(), true);
  for (size_t b = 0; b < choose->ItemButtons.size(); ++b) {
    ItemButton* button = choose->ItemButtons[b].Get();
    if (!button) continue;
    const int offer = variant * static_cast<int>(choose->ItemButtons.size()) + static_cast<int>(b);
    if (offer < 3) {
      button->ShowOffer(ItemType::修改属性, static_cast<属性类型>(offer), nullptr);
    } else if (offer == 3) {
      button->ShowOffer(ItemType::小球加一, 属性类型::攻击力, nullptr);
    } else if (static_cast<size_t>(offer - kFixedOffers) < items.size()) {
      button->ShowOffer(ItemType::添加技能, 属性类型::攻击力,
                        items[static_cast<size_t>(offer - kFixedOffers)]);
    } else {
      // The last row of offers may have fewer items than buttons.
      SetShown(&button->GetGameObject(), false);
    }
    Settle(&button->GetGameObject());
  }
}

bool ShowUnlock(int variant) {
  ConfigManager* config = ConfigManager::Instance();
  if (!config->AchievementsData) return false;
  auto& colours = config->AchievementsData->AchievementsConfigs;
  if (variant < 0 || static_cast<size_t>(variant) >= colours.size()) return false;
  const engine::Color32 c = colours[static_cast<size_t>(variant)].Color;
  // Unlocked again for the picture: the prompt shows only for a colour not yet unlocked.
  config->AchievementsData->CheckDic[c] = CheckStruct{variant, false};
  BackendManager::Instance()->UnlockColor(c.r, c.g, c.b);
  GameObject* prompt = 炮台::Instance()->解锁提示.Get();
  Settle(prompt);
  return prompt && prompt->ActiveSelf();
}

}  // namespace

const std::vector<ScreenPreview::Screen>& ScreenPreview::All() {
  static const std::vector<Screen> all = [] {
    std::vector<Screen> out;
    for (const Named& n : kScreens) out.push_back(n.screen);
    return out;
  }();
  return all;
}

std::string_view ScreenPreview::Name(Screen screen) {
  for (const Named& n : kScreens) {
    if (n.screen == screen) return n.name;
  }
  return "";
}

std::optional<ScreenPreview::Screen> ScreenPreview::Parse(std::string_view name) {
  for (const Named& n : kScreens) {
    if (n.name == name) return n.screen;
  }
  return std::nullopt;
}

bool ScreenPreview::InGame(Screen screen) {
  return screen >= Screen::Hints;
}

int ScreenPreview::Variants(Screen screen) {
  const ConfigManager* config = ConfigManager::Instance();
  switch (screen) {
    case Screen::Choice: {
      const int offers = kFixedOffers + static_cast<int>(TableItems().size());
      const ChooseUI* choose = ChooseUI::Instance();
      const int perRow =
          choose && !choose->ItemButtons.empty() ? static_cast<int>(choose->ItemButtons.size()) : 3;
      return (offers + perRow - 1) / perRow;
    }
    case Screen::Tips:
      return std::max(1, static_cast<int>(TableItems().size()));
    case Screen::Unlock:
      return config && config->AchievementsData
                 ? std::max(1, static_cast<int>(config->AchievementsData->AchievementsConfigs.size()))
                 : 1;
    default:
      return 1;
  }
}

std::string ScreenPreview::SampleName(语言枚举 language) {
  return Take(kNameScripts[ScriptOf(language)], kNameLength);
}

std::string ScreenPreview::LeaderboardName(int i) {
  // Two digits keep the names apart, which the backend requires.
  std::string digits = std::to_string(100 + i % 100).substr(1);
  return Take(kNameScripts[static_cast<size_t>(i) % kNameScripts.size()], kNameLength - 2) + digits;
}

void ScreenPreview::SeedLeaderboard(const std::shared_ptr<BackendTransport>& transport,
                                    std::function<void()> done) {
  struct Seeding {
    std::vector<std::shared_ptr<BackendClient>> clients;
    int pending = 0;
    std::function<void()> done;
    void Answered() {
      if (--pending == 0 && done) std::exchange(done, nullptr)();
    }
  };
  auto seeding = std::make_shared<Seeding>();
  seeding->done = std::move(done);
  std::string title = BackendClient::Get().TitleId;
  if (title.empty()) title = BackendManager::kDefaultTitleId;
  auto onError = [seeding](const BackendError& e) {
    engine::Log::Error("ScreenPreview: a sample player was not written: " + e.ErrorReport());
    seeding->Answered();
  };
  auto fill = [seeding, onError](BackendClient& client, const std::string& name, int32_t score,
                                 std::array<int, 3> colour) {
    auto answered = [seeding](const auto&) { seeding->Answered(); };
    client.UpdateUserTitleDisplayName(name, answered, onError);
    client.UpdatePlayerStatistics({{RankUI::kStatistic, score}}, answered, onError);
    std::string stored = "[" + std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
                         std::to_string(colour[2]) + "]";
    client.UpdateUserData({{BackendManager::kBestRunColorKey, stored}}, DataPermission::Public, answered,
                          onError);
  };
  seeding->pending = (kLeaderboardPlayers + 1) * 3 + kLeaderboardPlayers;
  for (int i = 0; i < kLeaderboardPlayers; ++i) {
    auto client = std::make_shared<BackendClient>(transport);
    client->TitleId = title;
    seeding->clients.push_back(client);
    BackendClient* raw = client.get();
    client->LoginWithDeviceId(
        "sample-leaderboard-player-" + std::to_string(i), true,
        [seeding, fill, raw, i](const LoginResult&) {
          // Scores fall with the rank; some colours pass 999, whose lines group their thousands.
          fill(*raw, LeaderboardName(i), 99999 - i * 97,
               {i % 7 == 0 ? 1234 : i * 37 % 256, i * 83 % 256, i * 59 % 256});
          seeding->Answered();
        },
        onError);
  }
  语言枚举 language = BackendManager::ProfileLanguage();
  fill(BackendClient::Get(), SampleName(language), 99999 - 50 * 97 - 1, {255, 255, 255});
}

bool ScreenPreview::LeaderboardFilled() {
  RankUI* rank = RankUI::Instance();
  engine::Transform* root = rank ? rank->Root.Get() : nullptr;
  if (!root) return false;
  int shown = 0;
  for (engine::Transform* row : root->Children()) shown += row->GetGameObject().ActiveSelf();
  return shown >= kLeaderboardPlayers + 1;
}

bool ScreenPreview::MainReady() {
  return StartUI::Instance() && MainManager::Instance() && BackendManager::Instance() &&
         BackendManager::Instance()->UserData && ConfigManager::Instance();
}

bool ScreenPreview::GameRunning() {
  return 炮台::Instance() && ChooseUI::Instance() && TipsUI::Instance() && DefaultUI::Instance() &&
         GameScene();
}

bool ScreenPreview::GameReady() {
  return GameRunning() && !ChooseUI::Instance()->GetGameObject().ActiveSelf();
}

bool ScreenPreview::Show(Screen screen, int variant) {
  if (!MainReady()) {
    engine::Log::Error("ScreenPreview: the main content is not there yet");
    return false;
  }
  if (InGame(screen) && !GameRunning()) {
    engine::Log::Error("ScreenPreview: '" + std::string(Name(screen)) + "' needs a running game");
    return false;
  }
  StartUI& start = *StartUI::Instance();
  GameObject* main = RootWith("Main");
  HideMainPanels();
  if (GameScene()) HideGamePanels();
  switch (screen) {
    case Screen::Language:
      start.OpenLanguageUI();
      return true;
    case Screen::Start:
      start.CloseLanguageUI();
      // The field shows the name without renaming the player.
      if (engine::InputField* field = start.userName.Get())
        field->SetText(SampleName(BackendManager::ProfileLanguage()));
      return true;
    case Screen::Loading: {
      auto* load = Under<LoadUI>(RootWith("LoadUI"));
      if (!load) return false;
      SetShown(&load->GetGameObject(), true);
      return true;
    }
    case Screen::Leaderboard:
      start.CloseLanguageUI();
      SetShown(PanelOf(Under<RankUI>(main)), true);
      return true;
    case Screen::Achievements: {
      start.CloseLanguageUI();
      ConfigManager* config = ConfigManager::Instance();
      BackendManager& backend = *BackendManager::Instance();
      backend.已经解锁的颜色.clear();
      if (config->AchievementsData) {
        for (size_t i = 0; i < config->AchievementsData->AchievementsConfigs.size(); ++i)
          backend.已经解锁的颜色.push_back(static_cast<int>(i));
      }
      SetShown(PanelOf(Under<AchievementUI>(main)), true);
      if (AchievementUI* list = Under<AchievementUI>(main)) list->Refresh成就();
      return true;
    }
    case Screen::Bonus:
      start.CloseLanguageUI();
      if (auto* bonus = Under<初始加成UI>(main)) SetShown(&bonus->GetGameObject(), true);
      return true;
    case Screen::Hints:
      SetShown(&TipsUI::Instance()->GetGameObject(), true);
      return true;
    case Screen::Play:
      PlayFigures();
      return true;
    case Screen::Choice:
      ShowOffers(variant);
      return true;
    case Screen::Tips: {
      std::vector<std::shared_ptr<ItemData>> items = TableItems();
      if (variant < 0 || static_cast<size_t>(variant) >= items.size()) return false;
      const ItemData& item = *items[static_cast<size_t>(variant)];
      const 语言枚举 language = BackendManager::ProfileLanguage();
      TipsUI::Instance()->Show信息(TextFor(item.名字, language), TextFor(item.描述, language), item.品质,
                                   item.Icon);
      Settle(TipsUI::Instance()->信息.Get());
      return true;
    }
    case Screen::Defeat:
      LargeFigures();
      GameManager::Instance()->GameDefault();
      return true;
    case Screen::BallInfo:
      LargeFigures();
      if (auto* info = Under<BallInformationView>(GameScene())) SetShown(&info->GetGameObject(), true);
      return true;
    case Screen::Advert:
      AdvertPanel::Open(AdsManager::kPlacement, [](ShowResult) {});
      return true;
    case Screen::Unlock:
      return ShowUnlock(variant);
  }
  return false;
}
