#include "online/backend_client.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "online/http_transport.h"
#include "online/request_worker.h"
#include "server/game_service.h"
#include "server/service_api.h"

using nlohmann::json;

namespace {

json ErrorResponse(const std::string& name, const std::string& message) {
  return json{{"error", {{"name", name}, {"message", message}}}};
}

class InProcessTransport final : public BackendTransport {
 public:
  InProcessTransport(const std::string& databasePath, bool worker, std::chrono::milliseconds drainLimit) {
    auto opened = server::GameService::Open(databasePath);
    if (opened) {
      service_ = std::move(opened.Value());
      api_ = std::make_unique<server::ServiceApi>(*service_);
    } else {
      openError_ = opened.Error().name + ": " + opened.Error().message;
      engine::Log::Error("backend: the embedded service could not open its database: " + openError_);
    }
    if (worker) worker_ = std::make_unique<RequestWorker>(drainLimit);
  }

  // The worker goes first: it finishes the queued requests on the service, which must still be there.
  ~InProcessTransport() override { worker_.reset(); }

  void Send(const std::string& operation, json request, std::function<void(json)> done) override {
    if (!worker_) {
      done(Handle(operation, request));
      return;
    }
    worker_->Push([this, operation, request = std::move(request), done = std::move(done)] {
      done(Handle(operation, request));
    });
  }

 private:
  json Handle(const std::string& operation, const json& request) {
    if (!api_)
      return ErrorResponse("ServiceUnavailable", "the backend database could not be opened: " + openError_);
    return api_->Handle(operation, request);
  }

  std::unique_ptr<server::GameService> service_;
  std::unique_ptr<server::ServiceApi> api_;
  std::string openError_;
  std::unique_ptr<RequestWorker> worker_;
};

std::map<std::string, UserDataRecord> ReadPlayerData(const json& j) {
  std::map<std::string, UserDataRecord> out;
  if (!j.is_object()) return out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    UserDataRecord r;
    r.Value = it.value().at("value").get<std::string>();
    r.Permission = it.value().value("permission", "private") == "public" ? DataPermission::Public
                                                                         : DataPermission::Private;
    out[it.key()] = std::move(r);
  }
  return out;
}

LeaderboardResult ReadLeaderboard(const json& j) {
  LeaderboardResult out;
  for (const auto& e : j.at("leaderboard")) {
    out.Leaderboard.push_back({e.at("position").get<int32_t>(), e.at("playerId").get<std::string>(),
                               e.at("displayName").get<std::string>(), e.at("value").get<int32_t>()});
  }
  return out;
}

// The client of each engine, held as an engine service.
struct ClientHolder {
  std::shared_ptr<BackendClient> client;
};

}  // namespace

std::shared_ptr<BackendTransport> MakeInProcessTransport(
    const std::string& databasePath, bool worker, std::optional<std::chrono::milliseconds> drainLimit) {
  return std::make_shared<InProcessTransport>(databasePath, worker,
                                              drainLimit.value_or(BackendShutdownLimit()));
}

std::string DefaultDatabasePath() {
  namespace fs = std::filesystem;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    base = fs::current_path();
  }
  fs::path dir = base / "chroma-volley";
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Every player's private data is in there: the folder is its owner's alone (the file is made 0600).
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  return (dir / "backend.sqlite").string();
}

BackendClient& BackendClient::Get() {
  engine::Engine& e = engine::Engine::Current();
  if (auto* holder = e.FindService<ClientHolder>()) return *holder->client;
  // A hosted backend when an address is set, else the embedded service.
  if (std::string url = engine::Settings::String("backend.url", ""); !url.empty())
    return Use(MakeHttpTransport(url));
  std::string path = engine::Settings::String("backend.database", "");
  return Use(MakeInProcessTransport(path.empty() ? DefaultDatabasePath() : path));
}

BackendClient& BackendClient::Use(std::shared_ptr<BackendTransport> transport) {
  auto holder = std::make_shared<ClientHolder>();
  holder->client = std::make_shared<BackendClient>(std::move(transport));
  return *engine::Engine::Current().SetService(holder).client;
}

void BackendClient::Call(const std::string& operation, json request, std::function<void(const json&)> ok,
                         OnError err, bool needsLogin) {
  engine::Engine* e = &engine::Engine::Current();
  auto deliver = [e, operation, ok = std::move(ok), err = std::move(err)](json response) {
    // Whatever thread answered, the callbacks run on the frame loop.
    e->Post([operation, ok, err, response = std::move(response)] {
      if (response.is_object() && response.contains("data")) {
        try {
          if (ok) ok(response["data"]);
        } catch (const json::exception& ex) {
          if (err) err({operation, "BadResponse", ex.what()});
        }
        return;
      }
      BackendError error{operation, "BadResponse", "the service gave no answer"};
      if (response.is_object() && response.contains("error") && response["error"].is_object()) {
        error.name = response["error"].value("name", "UnknownError");
        error.message = response["error"].value("message", "");
      }
      if (err) err(error);
    });
  };
  if (needsLogin) {
    if (ticket_.empty()) {
      deliver(ErrorResponse("NotLoggedIn", "the client has not logged in"));
      return;
    }
    request["sessionTicket"] = ticket_;
  }
  transport_->Send(operation, std::move(request), std::move(deliver));
}

void BackendClient::LoginWithAndroidDeviceID(const std::string& androidDeviceId, bool createAccount,
                                             OnSuccess<LoginResult> ok, OnError err) {
  // The device identifier is a credential: it never reaches a log line.
  engine::Log::AddSecret(androidDeviceId);
  json request{{"titleId", TitleId}, {"deviceId", androidDeviceId}, {"createAccount", createAccount}};
  Call(
      "LoginWithDevice", std::move(request),
      [this, ok](const json& d) {
        LoginResult r;
        r.PlayFabId = d.at("playerId").get<std::string>();
        r.NewlyCreated = d.value("newlyCreated", false);
        if (d.contains("profile") && d["profile"].is_object()) {
          r.HasPlayerProfile = true;
          r.ProfileDisplayName = d["profile"].value("displayName", "");
        }
        r.UserData = ReadPlayerData(d.value("playerData", json::object()));
        ticket_ = d.at("sessionTicket").get<std::string>();
        engine::Log::AddSecret(ticket_);
        if (ok) ok(r);
      },
      std::move(err), false);
}

void BackendClient::UpdateUserData(const std::map<std::string, std::string>& data, DataPermission permission,
                                   OnSuccess<int64_t> ok, OnError err) {
  json request{{"data", data}, {"permission", permission == DataPermission::Public ? "public" : "private"}};
  Call(
      "UpdateUserData", std::move(request),
      [ok](const json& d) {
        if (ok) ok(d.at("dataVersion").get<int64_t>());
      },
      std::move(err));
}

void BackendClient::GetUserData(const std::string& playFabId,
                                const std::optional<std::vector<std::string>>& keys,
                                OnSuccess<GetUserDataResult> ok, OnError err) {
  json request = json::object();
  if (!playFabId.empty()) request["playerId"] = playFabId;
  if (keys) request["keys"] = *keys;
  Call(
      "GetUserData", std::move(request),
      [ok](const json& d) {
        GetUserDataResult r;
        r.PlayFabId = d.value("playerId", "");
        r.Data = ReadPlayerData(d.value("playerData", json::object()));
        if (ok) ok(r);
      },
      std::move(err));
}

void BackendClient::UpdateUserTitleDisplayName(const std::string& displayName, OnSuccess<std::string> ok,
                                               OnError err) {
  Call(
      "UpdateDisplayName", json{{"displayName", displayName}},
      [ok](const json& d) {
        if (ok) ok(d.at("displayName").get<std::string>());
      },
      std::move(err));
}

void BackendClient::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, OnSuccess<bool> ok,
                                           OnError err) {
  json list = json::array();
  for (const auto& s : statistics) list.push_back({{"name", s.StatisticName}, {"value", s.Value}});
  Call(
      "UpdateStatistics", json{{"statistics", list}},
      [ok](const json&) {
        if (ok) ok(true);
      },
      std::move(err));
}

void BackendClient::GetLeaderboard(const std::string& statisticName, int32_t startPosition,
                                   int32_t maxResults, OnSuccess<LeaderboardResult> ok, OnError err) {
  json request{
      {"statisticName", statisticName}, {"startPosition", startPosition}, {"maxResults", maxResults}};
  Call(
      "GetLeaderboard", std::move(request),
      [ok](const json& d) {
        if (ok) ok(ReadLeaderboard(d));
      },
      std::move(err));
}

void BackendClient::GetLeaderboardAroundPlayer(const std::string& statisticName, const std::string& playFabId,
                                               int32_t maxResults, OnSuccess<LeaderboardResult> ok,
                                               OnError err) {
  json request{{"statisticName", statisticName}, {"maxResults", maxResults}};
  if (!playFabId.empty()) request["playerId"] = playFabId;
  Call(
      "GetLeaderboardAroundPlayer", std::move(request),
      [ok](const json& d) {
        if (ok) ok(ReadLeaderboard(d));
      },
      std::move(err));
}

void BackendClient::SetObjects(const std::string& entityId, const std::string& entityType,
                               const std::vector<EntityObjectWrite>& objects,
                               std::optional<int64_t> expectedProfileVersion, OnSuccess<int64_t> ok,
                               OnError err) {
  json list = json::array();
  for (const auto& o : objects) list.push_back({{"name", o.ObjectName}, {"data", o.DataObject}});
  json request{{"entityId", entityId}, {"entityType", entityType}, {"objects", list}};
  if (expectedProfileVersion) request["expectedVersion"] = *expectedProfileVersion;
  Call(
      "SetEntityObjects", std::move(request),
      [ok](const json& d) {
        if (ok) ok(d.at("profileVersion").get<int64_t>());
      },
      std::move(err));
}
