// GameService: the game backend (device login, player data, display names, statistics, leaderboards,
// entity objects) over one SQLite database. Every call is safe from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/clock.h"
#include "server/group_commit.h"
#include "server/result.h"
#include "server/service_types.h"

namespace server {

struct GameServiceOptions {
  /// How long a login's session ticket stays valid.
  std::chrono::milliseconds sessionLifetime = std::chrono::hours(24);
  /// Read-only calls run on this many connections of their own beside the one that writes, so reads go on
  /// while a write waits for the disk; with none (and always for an in-memory database) they run on the
  /// writing connection.
  std::size_t readers = 0;
};

class GameService {
 public:
  // Limits on what one player may send; past them a call is refused and changes nothing.
  static constexpr std::size_t kMaxIdentifierLength = 128;
  static constexpr std::size_t kMaxKeyBytes = 128;
  static constexpr std::size_t kMaxValueBytes = 10000;
  static constexpr std::size_t kMaxKeysPerWrite = 10;
  static constexpr std::size_t kMaxKeysPerRead = 100;
  static constexpr std::size_t kMaxKeysPerPlayer = 100;
  static constexpr std::size_t kMinDisplayNameLength = 3;
  static constexpr std::size_t kMaxDisplayNameLength = 25;
  static constexpr std::size_t kMaxStatisticsPerCall = 25;
  static constexpr std::int32_t kMaxLeaderboardResults = 100;
  static constexpr std::size_t kMaxObjectsPerWrite = 5;
  static constexpr std::size_t kMaxObjectBytes = 10000;
  static constexpr std::size_t kMaxObjectDepth = 32;
  /// The one entity type a player may write: its own title player account.
  static constexpr std::string_view kPlayerEntityType = "title_player_account";

  /// Opens (or creates) the database file; ":memory:" keeps everything in memory. The clock must outlive
  /// the service.
  static Result<std::unique_ptr<GameService>> Open(const std::string& databasePath,
                                                   const Clock& clock = Clock::System(),
                                                   GameServiceOptions options = {});
  ~GameService();
  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

  /// The player a valid session ticket belongs to; none for an unknown or expired ticket.
  std::optional<std::string> SessionPlayer(std::string_view sessionTicket);

  /// Logs in with a device identifier; an unknown device gets a new account when createAccount is set.
  Result<LoginResult> LoginWithDevice(std::string_view titleId, std::string_view deviceId,
                                      bool createAccount);
  /// The caller's own data (every key), or another player's public keys; keys, when given, filter the answer.
  Result<UserDataResult> GetUserData(std::string_view sessionTicket,
                                     const std::optional<std::string>& playerId,
                                     const std::optional<std::vector<std::string>>& keys);
  /// Replaces each given key's whole value and permission; returns the new data version.
  Result<std::int64_t> UpdateUserData(std::string_view sessionTicket,
                                      const std::map<std::string, std::string>& data, Permission permission);
  /// Sets the caller's display name in its title.
  Result<std::string> UpdateDisplayName(std::string_view sessionTicket, std::string_view displayName);
  /// Keeps for each statistic the highest value ever submitted.
  Result<void> UpdateStatistics(std::string_view sessionTicket, const std::vector<StatisticUpdate>& updates);
  /// Up to maxResults entries (1..100) from startPosition, highest value first.
  Result<std::vector<LeaderboardEntry>> GetLeaderboard(std::string_view sessionTicket,
                                                       std::string_view statisticName,
                                                       std::int32_t startPosition, std::int32_t maxResults);
  /// A window of maxResults entries centred on the player (the caller when none is given), shifted to fit
  /// the board; empty when the player has no entry.
  Result<std::vector<LeaderboardEntry>> GetLeaderboardAroundPlayer(std::string_view sessionTicket,
                                                                   std::string_view statisticName,
                                                                   const std::optional<std::string>& playerId,
                                                                   std::int32_t maxResults);
  /// Writes objects of the caller's own entity; returns its new profile version.
  Result<std::int64_t> SetEntityObjects(std::string_view sessionTicket, std::string_view entityId,
                                        std::string_view entityType, const std::vector<EntityObject>& objects,
                                        std::optional<std::int64_t> expectedVersion);

 private:
  struct Session {
    std::string playerId;
    std::string titleId;
  };

  GameService(std::unique_ptr<Database> db, std::vector<std::unique_ptr<Database>> readers,
              const Clock& clock, GameServiceOptions options);

  std::int64_t NowMs() const;
  Result<Session> Authenticate(Database& db, std::string_view sessionTicket);
  bool PlayerExists(Database& db, const std::string& playerId, const std::string& titleId);
  PlayerData ReadPlayerData(Database& db, const std::string& playerId, bool publicOnly);
  std::int64_t DataVersion(Database& db, const std::string& playerId);
  std::vector<LeaderboardEntry> ReadBoard(Database& db, const std::string& titleId,
                                          std::string_view statisticName, std::int64_t startPosition,
                                          std::int32_t maxResults);

  /// Runs one call on the writing connection, in a transaction shared with the calls of other threads (one
  /// sync to disk for all), returning once it is durable; a storage failure becomes an InternalError with one
  /// log line.
  template <typename T, typename Body>
  Result<T> Guarded(const char* operation, Body&& body);
  /// Runs a read-only call on a free reader inside one read transaction (one snapshot), or on the writer when
  /// there are no readers; failures as Guarded.
  template <typename T, typename Body>
  Result<T> GuardedRead(const char* operation, Body&& body);

  std::unique_ptr<Database> db_;
  GroupCommit commits_;
  std::vector<std::unique_ptr<Database>> readers_;
  std::mutex readersMutex_;
  std::condition_variable readerFreed_;
  std::vector<Database*> freeReaders_;
  const Clock& clock_;
  GameServiceOptions options_;
};

}  // namespace server
