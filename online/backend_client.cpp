#include "online/backend_client.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "online/http_transport.h"
#include "online/request_worker.h"
#include "server/data_folder.h"
#include "server/game_service.h"
#include "server/service_api.h"

using nlohmann::json;

namespace {

// Has the same shape as an error from the service, so Call handles failures made on this side in
// the same way.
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

// A reply that is not of the shape the client reads; the call's error callback gets it as "BadResponse".
struct BadReply {
  std::string what;
};

const json& Member(const json& j, const char* name) {
  auto it = j.is_object() ? j.find(name) : j.end();
  if (it == j.end()) throw BadReply{std::string("the reply has no \"") + name + "\""};
  return *it;
}

std::string String(const json& j, const char* name) {
  const json& v = Member(j, name);
  if (!v.is_string()) throw BadReply{std::string("the reply's \"") + name + "\" is not a string"};
  return v.get<std::string>();
}

// A whole number of the type's range; anything else (a fraction, a number beyond the range) is refused
// rather than converted.
template <class T>
T Integer(const json& j, const char* name) {
  const json& v = Member(j, name);
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max()))
      return static_cast<T>(v.get<uint64_t>());
  } else if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max()) return static_cast<T>(n);
  }
  throw BadReply{std::string("the reply's \"") + name + "\" is not a whole number of its range"};
}

template <class T>
T Optional(const json& j, const char* name, T fallback) {
  if (!j.is_object() || !j.contains(name)) return fallback;
  const json& v = j.at(name);
  if constexpr (std::is_same_v<T, bool>) {
    if (v.is_boolean()) return v.get<bool>();
  } else {
    if (v.is_string()) return v.get<std::string>();
  }
  throw BadReply{std::string("the reply's \"") + name + "\" is not of its kind"};
}

std::map<std::string, UserDataRecord> ReadPlayerData(const json& reply) {
  std::map<std::string, UserDataRecord> out;
  if (!reply.is_object() || !reply.contains("playerData")) return out;
  const json& data = reply.at("playerData");
  if (!data.is_object()) throw BadReply{"the reply's \"playerData\" is not an object"};
  for (auto it = data.begin(); it != data.end(); ++it) {
    UserDataRecord r;
    r.Value = String(it.value(), "value");
    r.Permission = Optional<std::string>(it.value(), "permission", "private") == "public"
                       ? DataPermission::Public
                       : DataPermission::Private;
    out[it.key()] = std::move(r);
  }
  return out;
}

LeaderboardResult ReadLeaderboard(const json& reply) {
  LeaderboardResult out;
  const json& board = Member(reply, "leaderboard");
  if (!board.is_array()) throw BadReply{"the reply's \"leaderboard\" is not an array"};
  for (const auto& e : board) {
    out.Leaderboard.push_back({Integer<int32_t>(e, "position"), String(e, "playerId"),
                               String(e, "displayName"), Integer<int32_t>(e, "value")});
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
  return PrivateDatabasePath("chroma-volley");
}

std::string DatabaseFolderProblem(const std::string& databasePath) {
  namespace fs = std::filesystem;
  if (databasePath.empty() || databasePath == ":memory:") return {};
  fs::path dir = fs::path(databasePath).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "the database folder " + dir.string() + " cannot be made: " + ec.message();
  if (!fs::is_directory(dir, ec)) return "the database folder " + dir.string() + " is not a folder";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return "the database folder " + dir.string() + " cannot be written: " + std::strerror(errno);
  }
  return {};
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

// Installs a new client in the running engine. It has its own ticket_, so a login made through an
// earlier client does not carry over.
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
        // Only the reading of the reply is judged here; a failure of the caller's own callback is its own.
        try {
          if (ok) ok(response.at("data"));
        } catch (const BadReply& bad) {
          if (err) err({operation, "BadResponse", bad.what});
        }
        return;
      }
      BackendError error{operation, "BadResponse", "the service gave no answer"};
      if (response.is_object() && response.contains("error") && response.at("error").is_object()) {
        const json& body = response.at("error");
        error.name = body.contains("name") && body.at("name").is_string() ? body.at("name").get<std::string>()
                                                                          : "UnknownError";
        error.message = body.contains("message") && body.at("message").is_string()
                            ? body.at("message").get<std::string>()
                            : "";
      }
      if (err) err(error);
    });
  };
  if (needsLogin) {
    if (ticket_->empty()) {
      deliver(ErrorResponse("NotLoggedIn", "the client has not logged in"));
      return;
    }
    request["sessionTicket"] = *ticket_;
  }
  // The frame loop knows a reply is on its way (a window waits for start-up replies before it shows).
  e->BeginBackgroundWork();
  transport_->Send(operation, std::move(request), [e, deliver = std::move(deliver)](json response) {
    deliver(std::move(response));
    e->EndBackgroundWork();
  });
}

void BackendClient::LoginWithDeviceId(const std::string& deviceId, bool createAccount,
                                      OnSuccess<LoginResult> ok, OnError err) {
  // The device identifier is a credential: it goes into the request and nowhere else.
  json request{{"titleId", TitleId}, {"deviceId", deviceId}, {"createAccount", createAccount}};
  Call(
      "LoginWithDevice", std::move(request),
      [ticket = std::weak_ptr<std::string>(ticket_), ok](const json& d) {
        LoginResult r;
        r.PlayerId = String(d, "playerId");
        r.NewlyCreated = Optional(d, "newlyCreated", false);
        if (d.contains("profile") && d.at("profile").is_object()) {
          r.HasPlayerProfile = true;
          r.ProfileDisplayName = Optional<std::string>(d.at("profile"), "displayName", "");
        }
        r.UserData = ReadPlayerData(d);
        std::string sessionTicket = String(d, "sessionTicket");
        // A client replaced while the login was on its way takes no ticket.
        if (auto held = ticket.lock()) *held = std::move(sessionTicket);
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
        const int64_t version = Integer<int64_t>(d, "dataVersion");
        if (ok) ok(version);
      },
      std::move(err));
}

void BackendClient::GetUserData(const std::string& playerId,
                                const std::optional<std::vector<std::string>>& keys,
                                OnSuccess<GetUserDataResult> ok, OnError err) {
  json request = json::object();
  if (!playerId.empty()) request["playerId"] = playerId;
  if (keys) request["keys"] = *keys;
  Call(
      "GetUserData", std::move(request),
      [ok](const json& d) {
        GetUserDataResult r;
        r.PlayerId = Optional<std::string>(d, "playerId", "");
        r.Data = ReadPlayerData(d);
        if (ok) ok(r);
      },
      std::move(err));
}

void BackendClient::UpdateUserTitleDisplayName(const std::string& displayName, OnSuccess<std::string> ok,
                                               OnError err) {
  Call(
      "UpdateDisplayName", json{{"displayName", displayName}},
      [ok](const json& d) {
        const std::string name = String(d, "displayName");
        if (ok) ok(name);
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
        LeaderboardResult board = ReadLeaderboard(d);
        if (ok) ok(board);
      },
      std::move(err));
}

void BackendClient::GetLeaderboardAroundPlayer(const std::string& statisticName, const std::string& playerId,
                                               int32_t maxResults, OnSuccess<LeaderboardResult> ok,
                                               OnError err) {
  json request{{"statisticName", statisticName}, {"maxResults", maxResults}};
  if (!playerId.empty()) request["playerId"] = playerId;
  Call(
      "GetLeaderboardAroundPlayer", std::move(request),
      [ok](const json& d) {
        LeaderboardResult board = ReadLeaderboard(d);
        if (ok) ok(board);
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
        const int64_t version = Integer<int64_t>(d, "profileVersion");
        if (ok) ok(version);
      },
      std::move(err));
}
