#include "online/backend_manager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/config_manager.h"
#include "core/function_library.h"
#include "core/saturating_math.h"
#include "engine/assets/assets.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/loop/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "engine/ui/contrast.h"
#include "engine/ui/ui.h"
#include "gameplay/game_manager.h"
#include "gameplay/turret.h"
#include "online/device_identity.h"

namespace {

// The unlock prompt's text colours, chosen by the unlocked colour's lightness.
constexpr engine::Color kPromptDarkText{0x1E / 255.f, 0x1E / 255.f, 0x2A / 255.f};
constexpr engine::Color kPromptLightText{0xF5 / 255.f, 0xF5 / 255.f, 0xFA / 255.f};

using Json = nlohmann::json;

bool IsInt32(const Json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()};
  return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
         v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

// The stored array's reading, or nothing after one error line naming the key when the text is no array.
std::optional<StoredJson::Reading> ReadArray(std::string_view text, const char* key, const char* keeps) {
  StoredJson::Reading reading = StoredJson::Read(text);
  if (reading.shape == StoredJson::Shape::Array) return reading;
  const std::string why =
      reading.shape == StoredJson::Shape::Unreadable ? "not JSON: " + reading.damage : "not a JSON array";
  engine::Log::Error(std::string("stored \"") + key + "\" is " + why + "; " + keeps);
  return std::nullopt;
}

// The profile of a player whose stored one cannot be used: a new record named by the player identifier, as
// the first login saves it.
std::shared_ptr<UserData> NewProfile(const std::string& playerId) {
  auto profile = std::make_shared<UserData>();
  profile->DisplayName = playerId;
  return profile;
}

// The colour's name in the language, else in English.
std::string ColourName(const AchievementsData& table, int index, 语言枚举 language) {
  if (index < 0 || static_cast<size_t>(index) >= table.AchievementsConfigs.size()) return {};
  const LocalizedTexts& names = table.AchievementsConfigs[static_cast<size_t>(index)].Names;
  for (语言枚举 l : {language, 语言枚举::English}) {
    if (auto it = names.find(l); it != names.end()) return it->second;
  }
  return {};
}

// The success line and one line per entry, each opening with the read's log name.
void LogBoard(const std::string& logName, const char* requestType, const LeaderboardResult& result) {
  engine::Log::Info(logName + requestType + " Success");
  for (const PlayerLeaderboardEntry& entry : result.Leaderboard) {
    engine::Log::Info(logName + std::to_string(entry.Position) + " == " + entry.PlayerId +
                      " == " + std::to_string(entry.StatValue));
  }
}

void ReadAroundPlayer(int maxResults) {
  static const std::string kLogName = "GetLeaderboardAroundPlayer == ";
  BackendClient::Get().GetLeaderboardAroundPlayer(
      BackendManager::kHighScoreStatistic, /*playerId=*/"", maxResults,
      [](const LeaderboardResult& result) {
        LogBoard(kLogName, BackendClient::kGetLeaderboardAroundPlayerRequest, result);
      },
      [](const BackendError& error) { engine::Log::Error(kLogName + error.ErrorReport()); });
}

}  // namespace

std::string BackendManager::UnlockedColorsToJson(const std::vector<int>& indexes) {
  return Json(indexes).dump();
}

StoredJson::Salvaged<std::vector<int>> BackendManager::UnlockedColorsFromJson(std::string_view text) {
  std::optional<StoredJson::Reading> reading = ReadArray(text, kUnlockedColorsKey, "the list stays empty");
  if (!reading) return {std::nullopt, false};
  // Each index once, in first-unlock order; a negative index names no colour of any table. Indexes past the
  // end of today's table are kept: only the table can judge them, its lookup ignores them, and a later table
  // may list those colours again.
  std::vector<int> kept;
  StoredJson::Problems problems;
  bool intact = reading->damage.empty();
  size_t repeats = 0;
  for (size_t i = 0; i < reading->parts.size(); ++i) {
    const StoredJson::Part& part = reading->parts[i];
    const std::string element = "element " + std::to_string(i);
    if (!part.value) {
      problems.Add(element + " cannot be read (" + part.why + ")");
      intact = false;
    } else if (!IsInt32(*part.value)) {
      problems.Add(element + " is not a 32-bit integer");
      intact = false;
    } else if (const int index = static_cast<int>(part.value->get<int64_t>()); index < 0) {
      problems.Add(element + " is negative");
      intact = false;
    } else if (std::find(kept.begin(), kept.end(), index) != kept.end()) {
      ++repeats;
    } else {
      kept.push_back(index);
    }
  }
  if (repeats > 0) problems.Add(std::to_string(repeats) + " repeated indexes");
  if (!reading->damage.empty()) problems.Add("the text is damaged: " + reading->damage);
  if (!problems.Empty()) {
    engine::Log::Error(std::string("stored \"") + kUnlockedColorsKey + "\": " + problems.Text() +
                       "; those are left out, the other indexes are kept");
  }
  return {std::move(kept), intact};
}

std::string BackendManager::BestRunColorToJson(const std::array<int32_t, 3>& numbers) {
  return Json(numbers).dump();
}

StoredJson::Salvaged<std::array<int32_t, 3>> BackendManager::BestRunColorFromJson(std::string_view text) {
  std::optional<StoredJson::Reading> reading =
      ReadArray(text, kBestRunColorKey, "the colour stays as it was");
  if (!reading) return {std::nullopt, false};
  std::array<int32_t, 3> numbers{0, 0, 0};
  StoredJson::Problems problems;
  const std::vector<StoredJson::Part>& parts = reading->parts;
  for (size_t i = 0; i < parts.size() && i < numbers.size(); ++i) {
    const std::string element = "number " + std::to_string(i);
    if (!parts[i].value) {
      problems.Add(element + " cannot be read (" + parts[i].why + ")");
    } else if (!IsInt32(*parts[i].value)) {
      problems.Add(element + " is not a 32-bit integer");
    } else {
      numbers[i] = static_cast<int32_t>(parts[i].value->get<int64_t>());
    }
  }
  if (parts.size() != numbers.size()) {
    problems.Add("it holds " + std::to_string(parts.size()) + " numbers, not 3");
  }
  if (!reading->damage.empty()) problems.Add("the text is damaged: " + reading->damage);
  if (!problems.Empty()) {
    engine::Log::Error(std::string("stored \"") + kBestRunColorKey + "\": " + problems.Text() +
                       "; a missing or unusable number reads as 0, those past the third are ignored");
  }
  return {numbers, problems.Empty()};
}

engine::Color BackendManager::BestRunColor(const std::array<int32_t, 3>& numbers) {
  return {static_cast<float>(numbers[0]) / 255.f, static_cast<float>(numbers[1]) / 255.f,
          static_cast<float>(numbers[2]) / 255.f, 1.f};
}

// ---- Wake-up and login ----

语言枚举 BackendManager::ProfileLanguage() {
  const BackendManager* backend = Instance();
  return backend && backend->UserData ? backend->UserData->语言枚举 : 语言枚举::None;
}

void BackendManager::Awake() {
  LiveInstance<BackendManager>::Hold(this);
  最好成绩用的颜色 = engine::Color::Black();
  已经解锁的颜色 = {};
  BackendClient& client = BackendClient::Get();
  if (client.TitleId.empty()) {
    std::string title = engine::Settings::String("backend.titleId", kDefaultTitleId);
    client.TitleId = title.empty() ? kDefaultTitleId : std::move(title);
  }
  SignInWithDevice();
}

void BackendManager::OnDestroy() {
  // A later online service that took over keeps its place.
  LiveInstance<BackendManager>::Release(this);
}

bool BackendManager::GetDeviceId(std::string& deviceId, std::string& secondDeviceId, std::string& customId) {
  deviceId.clear();
  secondDeviceId.clear();
  customId.clear();
  deviceId = DeviceIdentity::SecureSettingsId();
  return true;
}

void BackendManager::SignInWithDevice() {
  std::string deviceId, secondDeviceId, customId;
  GetDeviceId(deviceId, secondDeviceId, customId);
  // A device without an identifier stays at the entry content; nothing is sent or logged.
  if (deviceId.empty()) return;
  engine::Handle<BackendManager> self(this);
  BackendClient::Get().LoginWithDeviceId(
      deviceId, /*createAccount=*/true,
      [self](const LoginResult& result) {
        if (BackendManager* service = self.Get()) service->OnLoginSuccess(result);
      },
      [self](const BackendError& error) {
        if (BackendManager* service = self.Get()) service->OnLoginFailure(error);
      });
}

void BackendManager::OnLoginSuccess(const LoginResult& result) {
  // The backend returns a player profile only for an account that existed before this login.
  heldDisplayName_ = result.ProfileDisplayName;
  if (result.HasPlayerProfile) {
    RestoreState(result);
  } else {
    UserData = std::make_shared<::UserData>();
    ChangeDisPlayName(result.PlayerId);
    SendUserDataToBackend(kUserDataKey, *UserData, DataPermission::Private);
  }
  LoadGame();
}

void BackendManager::RestoreState(const LoginResult& result) {
  const auto& data = result.UserData;
  if (auto it = data.find(kUserDataKey); it == data.end()) {
    // The first save after the account was made never arrived. The player gets the record that save would
    // have held, and it is written now; the title display name stays as the backend has it.
    UserData = NewProfile(result.PlayerId);
    SendUserDataToBackend(kUserDataKey, *UserData, DataPermission::Private);
  } else {
    // What cannot be used takes a new record's value (FromJson logged what); a text that is no record at all
    // gives the record the first save would have held. Either way the stored text is copied aside before the
    // next save of the profile replaces it.
    StoredJson::Salvaged<::UserData> stored = ::UserData::FromJson(it->second.Value);
    UserData =
        stored.value ? std::make_shared<::UserData>(std::move(*stored.value)) : NewProfile(result.PlayerId);
    if (!stored.intact) keeper_.Keep(kUserDataKey, it->second.Value);
  }
  if (auto it = data.find(kBestRunColorKey); it != data.end()) {
    StoredJson::Salvaged<std::array<int32_t, 3>> numbers = BestRunColorFromJson(it->second.Value);
    if (numbers.value) 最好成绩用的颜色 = BestRunColor(*numbers.value);
    if (!numbers.intact) keeper_.Keep(kBestRunColorKey, it->second.Value);
  }
  if (auto it = data.find(kUnlockedColorsKey); it != data.end()) {
    StoredJson::Salvaged<std::vector<int>> indexes = UnlockedColorsFromJson(it->second.Value);
    if (indexes.value) 已经解锁的颜色 = std::move(*indexes.value);
    if (!indexes.intact) keeper_.Keep(kUnlockedColorsKey, it->second.Value);
  }
}

void BackendManager::OnLoginFailure(const BackendError& error) {
  engine::Log::Error(error.ErrorReport());
}

void BackendManager::LoadGame() {
  const std::string address = engine::Settings::Address("LoadUI");
  engine::Handle<BackendManager> self(this);
  // A failed load, or content that is not a prefab, logs its own line; the game then stays at the entry.
  engine::AssetCatalog::LoadAsync(address).Completed([self](std::shared_ptr<engine::Asset> content) {
    if (self) engine::Instantiate(content);
  });
}

// ---- Writes ----

void BackendManager::SendUserDataToBackend(const std::string& key, const ::UserData& obj,
                                           DataPermission permissions) {
  keeper_.Write(key, obj.ToJson(), permissions);
}

void BackendManager::SendUserDataToBackend(const std::string& key, const std::vector<int>& obj,
                                           DataPermission permissions) {
  keeper_.Write(key, UnlockedColorsToJson(obj), permissions);
}

void BackendManager::ChangeDisPlayName(const std::string& name,
                                       std::function<void(const std::string& held)> refused) {
  // The profile takes the name at once; a refusal puts the backend's name back.
  if (UserData) UserData->DisplayName = name;
  const uint64_t rename = ++renames_;
  engine::Handle<BackendManager> self(this);
  BackendClient::Get().UpdateUserTitleDisplayName(
      name,
      [self, rename](const std::string& displayName) {
        if (BackendManager* service = self.Get()) service->OnDisplayName(rename, displayName);
      },
      [self, rename, refused = std::move(refused)](const BackendError& error) {
        if (BackendManager* service = self.Get()) service->OnDisplayNameRefused(rename, error, refused);
      });
}

void BackendManager::OnDisplayName(uint64_t rename, const std::string& displayName) {
  heldDisplayName_ = displayName;
  engine::Log::Info("修改用户名成功");
  // The backend stores the name trimmed; the profile follows it unless a later rename is on its way.
  if (rename == renames_ && UserData) UserData->DisplayName = displayName;
}

void BackendManager::OnDisplayNameRefused(uint64_t rename, const BackendError& error,
                                          const std::function<void(const std::string&)>& refused) {
  engine::Log::Error("ChangeDisPlayName == " + error.ErrorReport());
  // A later rename is on its way: its answer decides which name the player keeps.
  if (rename != renames_) return;
  if (UserData) UserData->DisplayName = heldDisplayName_;
  if (refused) refused(heldDisplayName_);
}

void BackendManager::UnlockColor(int r, int g, int b) {
  // The key takes the low 8 bits of each number: 300 gives 44.
  const engine::Color32 key{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
  ConfigManager* config = ConfigManager::Instance();
  if (!config->AchievementsData) return;
  ::AchievementsData& table = *config->AchievementsData;
  auto found = table.CheckDic.find(key);
  if (found == table.CheckDic.end() || found->second.BUnLock) return;
  const int index = found->second.Index;

  GameManager* game = GameManager::Instance();
  game->新解锁颜色 = SaturatingMath::Add(game->新解锁颜色, 1);

  炮台* turret = 炮台::Instance();
  if (engine::GameObject* prompt = turret ? turret->解锁提示.Get() : nullptr) {
    prompt->SetActive(true);
    if (auto* image = prompt->GetComponent<engine::Image>()) {
      image->color = {key.r / 255.f, key.g / 255.f, key.b / 255.f, 1.f};
    }
    engine::Transform& t = prompt->GetTransform();
    if (t.ChildCount() > 0) {
      if (auto* text = t.GetChild(0)->GetGameObject().GetComponent<engine::Text>()) {
        text->text = ColourName(table, index, ProfileLanguage());
        // The name stays readable on any unlocked colour: dark on light, light on dark.
        text->color = engine::Contrast::ReadableOn({key.r / 255.f, key.g / 255.f, key.b / 255.f, 1.f},
                                                   kPromptDarkText, kPromptLightText);
      }
    }
    PlayUnlockPrompt(*prompt);
  }

  // These do not wait for the prompt.
  已经解锁的颜色.push_back(index);
  found->second = CheckStruct{index, true};
  SendUserDataToBackend(kUnlockedColorsKey, 已经解锁的颜色, DataPermission::Private);
}

struct BackendManager::PromptRun {
  engine::Handle<engine::GameObject> prompt;
  engine::Vec3 restPosition;
  bool superseded = false;
};

void BackendManager::PlayUnlockPrompt(engine::GameObject& prompt) {
  engine::Transform& t = prompt.GetTransform();
  // Two relative rises at once would leave the prompt displaced, so a new unlock cuts the earlier sequence
  // short and starts again from where the prompt rests.
  if (promptRun_ && promptRun_->prompt.Get() == &prompt) {
    promptRun_->superseded = true;
    engine::Tweens::Kill(&t);
    t.SetLocalPosition(promptRun_->restPosition);
  }
  auto run = std::make_shared<PromptRun>(PromptRun{&prompt, t.LocalPosition()});
  promptRun_ = run;
  // Each step acts only while its sequence is the current one and the prompt lives: the game-scene content
  // that holds the prompt may be destroyed in the middle.
  auto live = [run]() -> engine::GameObject* { return run->superseded ? nullptr : run->prompt.Get(); };
  engine::Tweens::Scale(t, engine::Vec3{1.1f, 1.1f, 0.f}, 0.15f).OnComplete([live] {
    engine::GameObject* shown = live();
    if (!shown) return;
    engine::Tweens::Scale(shown->GetTransform(), engine::Vec3{1.f, 1.f, 1.f}, 0.15f);
    FunctionLibrary::WaitSecondToDo(
        [live] {
          engine::GameObject* waiting = live();
          if (!waiting) return;
          engine::Tweens::LocalMoveY(waiting->GetTransform(), 100.f, 1.f).SetRelative().OnComplete([live] {
            engine::GameObject* risen = live();
            if (!risen) return;
            engine::Tweens::LocalMoveY(risen->GetTransform(), -100.f, 0.f).SetRelative();
            risen->SetActive(false);
          });
        },
        2.f);
  });
}

void BackendManager::SubmitHighScore(int highScore) {
  BackendClient::Get().UpdatePlayerStatistics(
      {{kHighScoreStatistic, highScore}},
      [](const bool&) {
        engine::Log::Info(std::string("SubmitHighScore == ") + BackendClient::kUpdatePlayerStatisticsRequest +
                          " Success");
      },
      [](const BackendError& error) { engine::Log::Error("SubmitHighScore == " + error.ErrorReport()); });
  // The caller submits before the game ends, so the turret is there; without one there is no run colour.
  炮台* turret = 炮台::Instance();
  if (!turret) {
    engine::Log::Error("SubmitHighScore: no turret, so the best run's colour is neither sent nor set");
    return;
  }
  const ::小球属性& run = turret->小球属性;
  const std::array<int32_t, 3> numbers{run.攻击力, run.速度, SaturatingMath::FromFloat(run.持续时间)};
  SendUserDataToBackend(kBestRunColorKey, std::vector<int>(numbers.begin(), numbers.end()),
                        DataPermission::Public);
  最好成绩用的颜色 = BestRunColor(numbers);
}

// ---- Reads without callers ----

void BackendManager::GetUserDataFromBackend() {
  engine::Handle<BackendManager> self(this);
  BackendClient::Get().GetUserData(
      /*playerId=*/"", /*keys=*/std::nullopt,
      [self](const GetUserDataResult& result) {
        BackendManager* service = self.Get();
        if (!service) return;
        auto it = result.Data.find(kUserDataKey);
        if (it == result.Data.end()) return;
        // A text that is no record leaves the profile as it was; one with unusable members replaces it with
        // what can be used, and its text is copied aside before the next save.
        StoredJson::Salvaged<::UserData> stored = ::UserData::FromJson(it->second.Value);
        if (stored.value) service->UserData = std::make_shared<::UserData>(std::move(*stored.value));
        if (!stored.intact) service->keeper_.Keep(kUserDataKey, it->second.Value);
      },
      nullptr);
}

void BackendManager::GetLeaderboard(int highScoreCount) {
  static const std::string kLogName = "GetLeaderboard == ";
  BackendClient::Get().GetLeaderboard(
      kHighScoreStatistic, /*startPosition=*/0, highScoreCount,
      [](const LeaderboardResult& result) {
        LogBoard(kLogName, BackendClient::kGetLeaderboardRequest, result);
      },
      [](const BackendError& error) { engine::Log::Error(kLogName + error.ErrorReport()); });
}

void BackendManager::GetLeaderboardAroundPlayer(int highScoreCount) {
  ReadAroundPlayer(highScoreCount);
}

void BackendManager::GetSelfLeaderboard() {
  ReadAroundPlayer(1);
}

void BackendManager::SetEntityObject(const std::string& entityKey, const std::string& entityType) {
  nlohmann::json data = nlohmann::json::object();
  data["Atk"] = 100;
  data["Hp"] = 1000;
  BackendClient::Get().SetObjects(
      entityKey, entityType, {EntityObjectWrite{"MyPlayerData", std::move(data)}},
      /*expectedProfileVersion=*/std::nullopt,
      [](const int64_t& version) {
        engine::Log::Info("SetEntityObject == Success with version " + std::to_string(version));
      },
      [](const BackendError& error) { engine::Log::Error(error.message); });
}

CV_COMPONENT(BackendManager) {
  f.Method("GetUserDataFromBackend", &BackendManager::GetUserDataFromBackend);
}
