// Shared pieces of the online tests: a transport that records every request on its way to the embedded
// service, and a fixture with a headless engine, an in-memory backend answered inline (so every reply comes
// in the next frame) and the test content (settings and a loading screen).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/achievements_data.h"
#include "core/config_manager.h"
#include "core/event_manager.h"
#include "engine/assets/assets.h"
#include "engine/loop/harness.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "gameplay/turret.h"
#include "online/backend_client.h"
#include "online/backend_manager.h"
#include "test_server.h"

namespace online_test {

using namespace engine;
using nlohmann::json;

/// One request as it left the client.
struct SentRequest {
  std::string operation;
  json request;
};

/// Passes requests to the service behind it and keeps a copy of each, in sending order.
class RecordingTransport final : public BackendTransport {
 public:
  explicit RecordingTransport(std::shared_ptr<BackendTransport> next) : next_(std::move(next)) {}

  void Send(const std::string& operation, json request, std::function<void(json)> done) override {
    sent.push_back({operation, request});
    next_->Send(operation, std::move(request), std::move(done));
  }
  /// The requests of one operation, in sending order.
  std::vector<json> Of(const std::string& operation) const {
    std::vector<json> out;
    for (const auto& r : sent) {
      if (r.operation == operation) out.push_back(r.request);
    }
    return out;
  }
  std::vector<std::string> Operations() const {
    std::vector<std::string> out;
    for (const auto& r : sent) out.push_back(r.operation);
    return out;
  }

  std::vector<SentRequest> sent;

 private:
  std::shared_ptr<BackendTransport> next_;
};

class OnlineTest : public ::testing::Test {
 protected:
  OnlineTest() : OnlineTest(":memory:") {}
  /// The backend on a database file instead of in memory; in memory it is the test backend, embedded or a
  /// server of its own.
  explicit OnlineTest(const std::string& database)
      : recorder(std::make_shared<RecordingTransport>(
            database == ":memory:" ? cv_test::MakeTestBackend()
                                   : MakeInProcessTransport(database, /*worker=*/false))) {
    EventManager::RemoveAllEvents();
    AssetCatalog::Configure({CV_TEST_DATA, /*threaded=*/false});
    Settings::Reset();
  }
  ~OnlineTest() override {
    Settings::Reset();
    EventManager::RemoveAllEvents();
  }

  /// Wakes the online service on an entry object, as the entry content does, playing as the device.
  BackendManager* WakeService(const std::string& deviceId) {
    Settings::Override("deviceId", deviceId);
    return CreateGameObject("入口")->AddComponent<BackendManager>();
  }
  /// Wakes the service and runs frames until its login has set the profile.
  BackendManager* LogIn(const std::string& deviceId) {
    BackendManager* service = WakeService(deviceId);
    EXPECT_TRUE(h.StepUntil([&] { return service->UserData != nullptr; }, 10)) << "no login for " << deviceId;
    return service;
  }

  /// Another player on the same backend, logged in through a client of its own.
  struct Player {
    std::unique_ptr<BackendClient> client;
    std::string id;
  };
  Player OtherPlayer(const std::string& deviceId) {
    Player p{std::make_unique<BackendClient>(recorder), ""};
    p.client->TitleId = BackendClient::Get().TitleId.empty() ? "CVTEST" : BackendClient::Get().TitleId;
    p.client->LoginWithDeviceId(
        deviceId, true, [&p](const LoginResult& r) { p.id = r.PlayerId; },
        [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    EXPECT_TRUE(h.StepUntil([&] { return !p.id.empty(); }, 10));
    return p;
  }
  /// Writes player data as the player and waits for the answer.
  void Store(BackendClient& player, const std::map<std::string, std::string>& data,
             DataPermission permission) {
    bool done = false;
    player.UpdateUserData(
        data, permission, [&](const int64_t&) { done = true; },
        [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    EXPECT_TRUE(h.StepUntil([&] { return done; }, 10));
  }
  /// What the backend holds for the player, as the player itself reads it.
  std::map<std::string, UserDataRecord> StoredData(BackendClient& player, const std::string& playerId = "") {
    std::optional<std::map<std::string, UserDataRecord>> out;
    player.GetUserData(
        playerId, std::nullopt, [&](const GetUserDataResult& r) { out = r.Data; },
        [](const BackendError& e) { ADD_FAILURE() << e.ErrorReport(); });
    EXPECT_TRUE(h.StepUntil([&] { return out.has_value(); }, 10));
    return out.value_or(std::map<std::string, UserDataRecord>{});
  }

  /// The game-scene content as far as the online service reaches into it: a turret with the run's colour and
  /// the authored unlock prompt (hidden, an image on itself, a text on its first child, resting at y 300).
  炮台* MakeGameScene(int attack, int speed, float duration) {
    GameObject* scene = CreateGameObject("GameScene");
    GameObject* canvas = CreateGameObject("Canvas", &scene->GetTransform());
    canvas->AddComponent<Canvas>();
    GameObject* prompt = CreateGameObject("解锁提示", &canvas->GetTransform());
    prompt->GetTransform().SetLocalPosition({0, 300, 0});
    prompt->AddComponent<RectTransform>()->sizeDelta = {720, 140};
    prompt->AddComponent<Image>();
    GameObject* name = CreateGameObject("Name", &prompt->GetTransform());
    name->AddComponent<RectTransform>();
    name->AddComponent<Text>();
    prompt->SetActive(false);
    GameObject* go = CreateGameObject("炮台", &scene->GetTransform());
    Scene::WakeBatch batch(h.GetScene());
    go->AddComponent<LineRenderer>();
    auto* turret = go->AddComponent<炮台>();
    turret->小球属性.攻击力 = attack;
    turret->小球属性.速度 = speed;
    turret->小球属性.持续时间 = duration;
    turret->解锁提示 = prompt;
    return turret;
  }
  /// The holder of the authored tables with the achievement colours; its lookup is built from the unlocked
  /// list the online service holds now.
  std::shared_ptr<AchievementsData> MakeColourTable(std::vector<AchievementsStruct> colours) {
    auto table = std::make_shared<AchievementsData>();
    table->AchievementsConfigs = std::move(colours);
    GameObject* main = CreateGameObject("Main");
    Scene::WakeBatch batch(h.GetScene());
    main->AddComponent<ConfigManager>()->AchievementsData = table;
    return table;
  }

  /// The top-level objects with the name.
  int RootsNamed(const std::string& name) {
    int n = 0;
    for (Transform* t : h.GetScene().Roots()) n += t->GetGameObject().Name() == name;
    return n;
  }

  Harness h{1, 1.f / 64};
  std::shared_ptr<RecordingTransport> recorder;
  BackendClient& client = BackendClient::Use(recorder);
};

}  // namespace online_test
