// The game's client of the game backend: every call returns at once and its result or error callback runs
// on the frame loop in a later frame, never inside the call. The transport decides where the service runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct BackendError {
  std::string operation;
  std::string name;  // InvalidParams, AccountNotFound, InvalidSessionTicket, NameNotAvailable, ...
  std::string message;
  /// "<operation>: <name>: <message>", the text the game's log lines carry.
  std::string ErrorReport() const { return operation + ": " + name + ": " + message; }
};

enum class DataPermission { Private, Public };

struct UserDataRecord {
  std::string Value;
  DataPermission Permission = DataPermission::Private;
};

struct LoginResult {
  std::string PlayerId;  // the backend player identifier
  bool NewlyCreated = false;
  /// The player profile comes back for an account that existed before this login only.
  bool HasPlayerProfile = false;
  std::string ProfileDisplayName;
  std::map<std::string, UserDataRecord> UserData;
};

struct GetUserDataResult {
  std::string PlayerId;
  std::map<std::string, UserDataRecord> Data;
};

struct StatisticUpdate {
  std::string StatisticName;
  int32_t Value = 0;
};

struct PlayerLeaderboardEntry {
  int32_t Position = 0;  // counted from 0
  std::string PlayerId;
  std::string DisplayName;
  int32_t StatValue = 0;
};

struct LeaderboardResult {
  std::vector<PlayerLeaderboardEntry> Leaderboard;
};

struct EntityObjectWrite {
  std::string ObjectName;
  nlohmann::json DataObject;  // a JSON object
};

/// Carries requests to the service; done may run on any thread.
class BackendTransport {
 public:
  virtual ~BackendTransport() = default;
  virtual void Send(const std::string& operation, nlohmann::json request,
                    std::function<void(nlohmann::json response)> done) = 0;
};

/// The service inside the game, on a database file, answering on a worker thread (or at once when asked not
/// to use one, for deterministic tests). At shutdown the worker finishes the queued requests within
/// drainLimit (the setting "backend.shutdownSeconds" when not given).
std::shared_ptr<BackendTransport> MakeInProcessTransport(
    const std::string& databasePath, bool worker = true,
    std::optional<std::chrono::milliseconds> drainLimit = std::nullopt);
/// The database of the embedded service: $XDG_DATA_HOME/chroma-volley/backend.sqlite (~/.local/share when
/// unset).
std::string DefaultDatabasePath();
/// Why the folder of a database file cannot hold it (it cannot be made, is no folder or takes no files);
/// empty when it can, and for a database in memory. The folder is made when missing.
std::string DatabaseFolderProblem(const std::string& databasePath);

class BackendClient {
 public:
  template <class T>
  using OnSuccess = std::function<void(const T&)>;
  using OnError = std::function<void(const BackendError&)>;

  /// The client of the running engine; made on first use with the embedded service on the default database.
  static BackendClient& Get();
  /// Replaces the client of the running engine with one on the given transport (tests, another transport).
  static BackendClient& Use(std::shared_ptr<BackendTransport> transport);

  explicit BackendClient(std::shared_ptr<BackendTransport> transport) : transport_(std::move(transport)) {}

  /// The title the client is configured with.
  std::string TitleId;
  bool IsLoggedIn() const { return !ticket_->empty(); }

  void LoginWithDeviceId(const std::string& deviceId, bool createAccount, OnSuccess<LoginResult> ok,
                         OnError err);
  void UpdateUserData(const std::map<std::string, std::string>& data, DataPermission permission,
                      OnSuccess<int64_t> ok, OnError err);
  /// The logged-in player's data when playerId is empty; keys filter when given.
  void GetUserData(const std::string& playerId, const std::optional<std::vector<std::string>>& keys,
                   OnSuccess<GetUserDataResult> ok, OnError err);
  void UpdateUserTitleDisplayName(const std::string& displayName, OnSuccess<std::string> ok, OnError err);
  void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics, OnSuccess<bool> ok,
                              OnError err);
  void GetLeaderboard(const std::string& statisticName, int32_t startPosition, int32_t maxResults,
                      OnSuccess<LeaderboardResult> ok, OnError err);
  /// Around the logged-in player when playerId is empty.
  void GetLeaderboardAroundPlayer(const std::string& statisticName, const std::string& playerId,
                                  int32_t maxResults, OnSuccess<LeaderboardResult> ok, OnError err);
  void SetObjects(const std::string& entityId, const std::string& entityType,
                  const std::vector<EntityObjectWrite>& objects,
                  std::optional<int64_t> expectedProfileVersion, OnSuccess<int64_t> ok, OnError err);

  /// The names of the request kinds, for the log lines that name them.
  static constexpr const char* kUpdatePlayerStatisticsRequest = "UpdatePlayerStatisticsRequest";
  static constexpr const char* kGetLeaderboardRequest = "GetLeaderboardRequest";
  static constexpr const char* kGetLeaderboardAroundPlayerRequest = "GetLeaderboardAroundPlayerRequest";

 private:
  void Call(const std::string& operation, nlohmann::json request,
            std::function<void(const nlohmann::json&)> ok, OnError err, bool needsLogin = true);

  std::shared_ptr<BackendTransport> transport_;
  /// Shared with a login on its way, which sets it only while this client lives.
  std::shared_ptr<std::string> ticket_ = std::make_shared<std::string>();
};
