#include "server/game_service.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <set>
#include <utility>

#include "server/database.h"
#include "server/display_name.h"
#include "server/group_commit.h"
#include "server/hex.h"
#include "server/json_depth.h"
#include "server/read_transaction.h"
#include "server/schema.h"
#include "server/secure_random.h"
#include "server/sha256.h"
#include "server/storage_failure.h"
#include "server/text_rules.h"
#include "server/transaction.h"

namespace server {
namespace {

// T appears only in the return type, so callers have to name it.
template <typename T>
Result<T> Refuse(const char* name, std::string message) {
  return Result<T>::Fail(name, std::move(message));
}

// The span points into the digest and is good only while that digest lives.
std::span<const std::uint8_t> Bytes(const Sha256::Digest& digest) {
  return digest;
}

// A ticket is 32 random bytes in hex, hence 64 characters. Upper-case digits do not match, because
// the stored hash is taken over the exact text.
bool IsTicketShape(std::string_view ticket) {
  return ticket.size() == 64 && std::all_of(ticket.begin(), ticket.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Values are written from int32 only; a hand-edited database must not turn into undefined conversions.
std::int32_t ToInt32(std::int64_t value) {
  // Clamping comes before the cast, so a stored 3000000000 reads as 2147483647 instead of wrapping
  // to a negative score.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The inverse of NowMs: stored times are milliseconds since the clock's epoch.
Clock::TimePoint FromMs(std::int64_t ms) {
  return Clock::TimePoint(std::chrono::milliseconds(ms));
}

}  // namespace

Result<std::unique_ptr<GameService>> GameService::Open(const std::string& databasePath, const Clock& clock,
                                                       GameServiceOptions options) {
  Result<std::unique_ptr<Database>> db = Database::Open(databasePath);
  if (!db) return db.Error();
  Result<void> schema = Schema::Prepare(*db.Value());
  if (!schema) {
    return ServiceError{schema.Error().name, "database '" + databasePath + "': " + schema.Error().message};
  }
  std::vector<std::unique_ptr<Database>> readers;
  if (databasePath != ":memory:" && !databasePath.empty()) {
    for (std::size_t i = 0; i < options.readers; ++i) {
      Result<std::unique_ptr<Database>> reader = Database::Open(databasePath);
      if (!reader) return reader.Error();
      readers.push_back(std::move(reader).Value());
    }
  }
  return std::unique_ptr<GameService>(
      new GameService(std::move(db).Value(), std::move(readers), clock, options));
}

GameService::GameService(std::unique_ptr<Database> db, std::vector<std::unique_ptr<Database>> readers,
                         const Clock& clock, GameServiceOptions options)
    : db_(std::move(db)), commits_(*db_), readers_(std::move(readers)), clock_(clock), options_(options) {
  for (const std::unique_ptr<Database>& reader : readers_) freeReaders_.push_back(reader.get());
}

// Defined here, where Database is a complete type, as deleting it through unique_ptr requires.
GameService::~GameService() = default;

namespace {

template <typename T, typename Body>
Result<T> RunLogged(const char* operation, Body&& body) {
  try {
    return body();
  } catch (const StorageFailure& failure) {
    std::fprintf(stderr, "game service: %s failed in storage: %s\n", operation, failure.what());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "game service: %s failed: %s\n", operation, failure.what());
  }
  return Refuse<T>(errors::kInternalError, "the game data store failed; try again later");
}

}  // namespace

template <typename T, typename Body>
Result<T> GameService::Guarded(const char* operation, Body&& body) {
  std::optional<Result<T>> result;
  const std::function<void()> write = [&] { result.emplace(RunLogged<T>(operation, body)); };
  if (!commits_.Run(write) || !result) {
    return Refuse<T>(errors::kInternalError, "the game data store failed; try again later");
  }
  return std::move(*result);
}

template <typename T, typename Body>
Result<T> GameService::GuardedRead(const char* operation, Body&& body) {
  if (readers_.empty()) {
    return Guarded<T>(operation, [&] { return body(*db_); });
  }
  Database* reader = nullptr;
  {
    std::unique_lock lock(readersMutex_);
    readerFreed_.wait(lock, [this] { return !freeReaders_.empty(); });
    reader = freeReaders_.back();
    freeReaders_.pop_back();
  }
  Result<T> result = RunLogged<T>(operation, [&]() -> Result<T> {
    ReadTransaction snapshot(*reader);
    return body(*reader);
  });
  {
    std::lock_guard lock(readersMutex_);
    freeReaders_.push_back(reader);
  }
  readerFreed_.notify_one();
  return result;
}

std::optional<std::string> GameService::SessionPlayer(std::string_view sessionTicket) {
  Result<std::string> player =
      GuardedRead<std::string>("SessionPlayer", [&](Database& db) -> Result<std::string> {
        Result<Session> session = Authenticate(db, sessionTicket);
        if (!session) return session.Error();
        return session.Value().playerId;
      });
  if (!player) return std::nullopt;
  return player.Value();
}

// Times are compared and stored as whole milliseconds; anything finer is cut off.
std::int64_t GameService::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_.Now().time_since_epoch()).count();
}

Result<GameService::Session> GameService::Authenticate(Database& db, std::string_view sessionTicket) {
  static constexpr const char* kExpired = "the session ticket is unknown or has expired; log in again";
  if (!IsTicketShape(sessionTicket)) return Refuse<Session>(errors::kInvalidSessionTicket, kExpired);
  Statement find = db.Prepare(
      "SELECT s.player_id, p.title_id, s.expires_at FROM sessions AS s "
      "JOIN players AS p ON p.player_id = s.player_id WHERE s.ticket_hash = ?");
  find.Bind(1, Bytes(Sha256::Of(sessionTicket)));
  if (!find.Step() || find.Int(2) <= NowMs()) return Refuse<Session>(errors::kInvalidSessionTicket, kExpired);
  return Session{find.Text(0), find.Text(1)};
}

bool GameService::PlayerExists(Database& db, const std::string& playerId, const std::string& titleId) {
  Statement find = db.Prepare("SELECT 1 FROM players WHERE player_id = ? AND title_id = ?");
  find.Bind(1, playerId).Bind(2, titleId);
  return find.Step();
}

PlayerData GameService::ReadPlayerData(Database& db, const std::string& playerId, bool publicOnly) {
  Statement read = db.Prepare(
      "SELECT data_key, value, permission, updated_at, version FROM user_data "
      "WHERE player_id = ? AND (permission = 1 OR ? = 0)");
  read.Bind(1, playerId).Bind(2, std::int64_t{publicOnly ? 1 : 0});
  PlayerData data;
  while (read.Step()) {
    data[read.Text(0)] =
        UserDataRecord{read.Text(1), read.Int(2) == 1 ? Permission::kPublic : Permission::kPrivate,
                       FromMs(read.Int(3)), read.Int(4)};
  }
  return data;
}

std::int64_t GameService::DataVersion(Database& db, const std::string& playerId) {
  Statement read = db.Prepare("SELECT data_version FROM players WHERE player_id = ?");
  read.Bind(1, playerId);
  return read.Step() ? read.Int(0) : 0;
}

Result<LoginResult> GameService::LoginWithDevice(std::string_view titleId, std::string_view deviceId,
                                                 bool createAccount) {
  if (!text::IsAsciiToken(titleId, kMaxIdentifierLength)) {
    return Refuse<LoginResult>(errors::kInvalidParams,
                               "the title id must be 1 to 128 printable ASCII characters without spaces");
  }
  if (!text::IsAsciiToken(deviceId, kMaxIdentifierLength)) {
    return Refuse<LoginResult>(errors::kInvalidParams,
                               "the device id must be 1 to 128 printable ASCII characters without spaces");
  }
  return Guarded<LoginResult>("LoginWithDevice", [&]() -> Result<LoginResult> {
    const std::int64_t now = NowMs();
    const Sha256::Digest deviceHash = Sha256::Of(deviceId);
    Transaction transaction(*db_);
    db_->Prepare("DELETE FROM sessions WHERE expires_at <= ?").Bind(1, now).Run();

    LoginResult result;
    Statement findDevice =
        db_->Prepare("SELECT player_id FROM devices WHERE title_id = ? AND device_hash = ?");
    findDevice.Bind(1, titleId).Bind(2, Bytes(deviceHash));
    if (findDevice.Step()) {
      result.playerId = findDevice.Text(0);
    } else {
      if (!createAccount) {
        return Refuse<LoginResult>(errors::kAccountNotFound,
                                   "no account is linked to this device in this title");
      }
      // 64 random bits make a clash unlikely; the loop only guards against the rare one.
      for (int attempt = 0; attempt < 8 && result.playerId.empty(); ++attempt) {
        std::array<std::uint8_t, 8> idBytes;
        if (!SecureRandom::Fill(idBytes)) {
          return Refuse<LoginResult>(errors::kInternalError, "no secure random source is available");
        }
        std::string candidate = ToHex(idBytes, true);
        Statement taken = db_->Prepare("SELECT 1 FROM players WHERE player_id = ?");
        taken.Bind(1, candidate);
        if (!taken.Step()) result.playerId = std::move(candidate);
      }
      if (result.playerId.empty()) {
        return Refuse<LoginResult>(errors::kInternalError, "could not draw a free player id");
      }
      db_->Prepare("INSERT INTO players (player_id, title_id, created_at) VALUES (?, ?, ?)")
          .Bind(1, result.playerId)
          .Bind(2, titleId)
          .Bind(3, now)
          .Run();
      db_->Prepare("INSERT INTO devices (title_id, device_hash, player_id) VALUES (?, ?, ?)")
          .Bind(1, titleId)
          .Bind(2, Bytes(deviceHash))
          .Bind(3, result.playerId)
          .Run();
      result.newlyCreated = true;
    }

    std::array<std::uint8_t, 32> ticketBytes;
    if (!SecureRandom::Fill(ticketBytes)) {
      return Refuse<LoginResult>(errors::kInternalError, "no secure random source is available");
    }
    result.sessionTicket = ToHex(ticketBytes);
    const std::int64_t lifetimeMs = options_.sessionLifetime.count();
    db_->Prepare("INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)")
        .Bind(1, Bytes(Sha256::Of(result.sessionTicket)))
        .Bind(2, result.playerId)
        .Bind(3, now + lifetimeMs)
        .Run();

    if (!result.newlyCreated) {
      Statement profile = db_->Prepare("SELECT display_name, data_version FROM players WHERE player_id = ?");
      profile.Bind(1, result.playerId);
      if (profile.Step()) {
        result.profile = PlayerProfile{result.playerId, profile.Text(0)};
        result.dataVersion = profile.Int(1);
      }
      result.playerData = ReadPlayerData(*db_, result.playerId, false);
    }
    transaction.Commit();
    return result;
  });
}

Result<UserDataResult> GameService::GetUserData(std::string_view sessionTicket,
                                                const std::optional<std::string>& playerId,
                                                const std::optional<std::vector<std::string>>& keys) {
  return GuardedRead<UserDataResult>("GetUserData", [&](Database& db) -> Result<UserDataResult> {
    Result<Session> session = Authenticate(db, sessionTicket);
    if (!session) return session.Error();
    if (keys) {
      if (keys->size() > kMaxKeysPerRead) {
        return Refuse<UserDataResult>(errors::kInvalidParams, "ask for at most 100 keys at once");
      }
      for (const std::string& key : *keys) {
        if (!text::IsName(key, kMaxKeyBytes)) {
          return Refuse<UserDataResult>(
              errors::kInvalidParams, "each key must be 1 to 128 bytes of UTF-8 without control characters");
        }
      }
    }
    const std::string& target = playerId.value_or(session.Value().playerId);
    const bool own = target == session.Value().playerId;
    if (!own && !PlayerExists(db, target, session.Value().titleId)) {
      return Refuse<UserDataResult>(errors::kAccountNotFound, "no such player in this title");
    }
    UserDataResult result{target, ReadPlayerData(db, target, !own), DataVersion(db, target)};
    if (keys) {
      std::set<std::string_view> wanted(keys->begin(), keys->end());
      std::erase_if(result.data, [&](const auto& entry) { return !wanted.contains(entry.first); });
    }
    return result;
  });
}

Result<std::int64_t> GameService::UpdateUserData(std::string_view sessionTicket,
                                                 const std::map<std::string, std::string>& data,
                                                 Permission permission) {
  return Guarded<std::int64_t>("UpdateUserData", [&]() -> Result<std::int64_t> {
    Result<Session> session = Authenticate(*db_, sessionTicket);
    if (!session) return session.Error();
    if (data.empty() || data.size() > kMaxKeysPerWrite) {
      return Refuse<std::int64_t>(errors::kInvalidParams, "a write carries 1 to 10 keys");
    }
    if (permission != Permission::kPrivate && permission != Permission::kPublic) {
      return Refuse<std::int64_t>(errors::kInvalidParams, "the permission must be private or public");
    }
    for (const auto& [key, value] : data) {
      if (!text::IsName(key, kMaxKeyBytes)) {
        return Refuse<std::int64_t>(errors::kInvalidParams,
                                    "each key must be 1 to 128 bytes of UTF-8 without control characters");
      }
      if (value.size() > kMaxValueBytes) {
        return Refuse<std::int64_t>(errors::kDataTooLarge, "a value may hold at most 10000 bytes");
      }
      if (!text::DecodeUtf8(value)) {
        return Refuse<std::int64_t>(errors::kInvalidParams, "each value must be valid UTF-8 text");
      }
    }
    const std::string& playerId = session.Value().playerId;
    const std::int64_t now = NowMs();
    Transaction transaction(*db_);

    std::set<std::string> stored;
    Statement existing = db_->Prepare("SELECT data_key FROM user_data WHERE player_id = ?");
    existing.Bind(1, playerId);
    while (existing.Step()) stored.insert(existing.Text(0));
    std::size_t added =
        std::count_if(data.begin(), data.end(), [&](const auto& e) { return !stored.contains(e.first); });
    if (stored.size() + added > kMaxKeysPerPlayer) {
      return Refuse<std::int64_t>(errors::kDataTooLarge, "a player may keep at most 100 keys");
    }

    Statement bump = db_->Prepare(
        "UPDATE players SET data_version = data_version + 1 WHERE player_id = ? RETURNING data_version");
    bump.Bind(1, playerId);
    if (!bump.Step()) return Refuse<std::int64_t>(errors::kAccountNotFound, "the player no longer exists");
    const std::int64_t version = bump.Int(0);
    bump.Reset();

    Statement write = db_->Prepare(
        "INSERT INTO user_data (player_id, data_key, value, permission, version, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id, data_key) DO UPDATE SET "
        "value = excluded.value, permission = excluded.permission, version = excluded.version, "
        "updated_at = excluded.updated_at");
    for (const auto& [key, value] : data) {
      write.Bind(1, playerId)
          .Bind(2, key)
          .Bind(3, value)
          .Bind(4, static_cast<std::int64_t>(permission))
          .Bind(5, version)
          .Bind(6, now);
      write.Run();
      write.Reset();
    }
    transaction.Commit();
    return version;
  });
}

Result<std::string> GameService::UpdateDisplayName(std::string_view sessionTicket,
                                                   std::string_view displayName) {
  return Guarded<std::string>("UpdateDisplayName", [&]() -> Result<std::string> {
    Result<Session> session = Authenticate(*db_, sessionTicket);
    if (!session) return session.Error();
    DisplayName::Checked name = DisplayName::Check(displayName, kMinDisplayNameLength, kMaxDisplayNameLength);
    if (name.problem) return Refuse<std::string>(errors::kInvalidParams, *name.problem);
    Transaction transaction(*db_);
    Statement taken =
        db_->Prepare("SELECT 1 FROM players WHERE title_id = ? AND name_key = ? AND player_id <> ?");
    taken.Bind(1, session.Value().titleId).Bind(2, name.key).Bind(3, session.Value().playerId);
    if (taken.Step()) {
      return Refuse<std::string>(errors::kNameNotAvailable,
                                 "another player of this title already uses that name");
    }
    db_->Prepare("UPDATE players SET display_name = ?, name_key = ? WHERE player_id = ?")
        .Bind(1, name.name)
        .Bind(2, name.key)
        .Bind(3, session.Value().playerId)
        .Run();
    transaction.Commit();
    return name.name;
  });
}

Result<void> GameService::UpdateStatistics(std::string_view sessionTicket,
                                           const std::vector<StatisticUpdate>& updates) {
  return Guarded<void>("UpdateStatistics", [&]() -> Result<void> {
    Result<Session> session = Authenticate(*db_, sessionTicket);
    if (!session) return session.Error();
    if (updates.empty() || updates.size() > kMaxStatisticsPerCall) {
      return Refuse<void>(errors::kInvalidParams, "an update carries 1 to 25 statistics");
    }
    for (const StatisticUpdate& update : updates) {
      if (!text::IsName(update.name, kMaxKeyBytes)) {
        return Refuse<void>(errors::kInvalidParams,
                            "a statistic name must be 1 to 128 bytes of UTF-8 without control characters");
      }
    }
    const std::string& playerId = session.Value().playerId;
    const std::int64_t now = NowMs();
    Transaction transaction(*db_);
    Statement current = db_->Prepare("SELECT value FROM statistics WHERE player_id = ? AND name = ?");
    Statement nextReach =
        db_->Prepare("UPDATE counters SET value = value + 1 WHERE name = 'statistic_reach' RETURNING value");
    Statement write = db_->Prepare(
        "INSERT INTO statistics (player_id, name, title_id, value, reached_seq, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id, name) DO UPDATE SET "
        "value = excluded.value, reached_seq = excluded.reached_seq, updated_at = excluded.updated_at");
    for (const StatisticUpdate& update : updates) {
      current.Bind(1, playerId).Bind(2, update.name);
      // Only a new best moves the entry; resubmitting the same value keeps the earlier claim to the place.
      const bool raises = !current.Step() || update.value > current.Int(0);
      current.Reset();
      if (!raises) continue;
      if (!nextReach.Step()) throw StorageFailure(0, "the statistic counter row is missing");
      const std::int64_t reach = nextReach.Int(0);
      nextReach.Reset();
      write.Bind(1, playerId)
          .Bind(2, update.name)
          .Bind(3, session.Value().titleId)
          .Bind(4, update.value)
          .Bind(5, reach)
          .Bind(6, now);
      write.Run();
      write.Reset();
    }
    transaction.Commit();
    return {};
  });
}

std::vector<LeaderboardEntry> GameService::ReadBoard(Database& db, const std::string& titleId,
                                                     std::string_view statisticName,
                                                     std::int64_t startPosition, std::int32_t maxResults) {
  Statement read = db.Prepare(
      "SELECT s.player_id, p.display_name, s.value FROM statistics AS s "
      "JOIN players AS p ON p.player_id = s.player_id WHERE s.title_id = ? AND s.name = ? "
      "ORDER BY s.value DESC, s.reached_seq ASC LIMIT ? OFFSET ?");
  read.Bind(1, titleId).Bind(2, statisticName).Bind(3, maxResults).Bind(4, startPosition);
  std::vector<LeaderboardEntry> entries;
  for (std::int64_t position = startPosition; read.Step(); ++position) {
    entries.push_back(LeaderboardEntry{position, read.Text(0), read.Text(1), ToInt32(read.Int(2))});
  }
  return entries;
}

Result<std::vector<LeaderboardEntry>> GameService::GetLeaderboard(std::string_view sessionTicket,
                                                                  std::string_view statisticName,
                                                                  std::int32_t startPosition,
                                                                  std::int32_t maxResults) {
  using Entries = std::vector<LeaderboardEntry>;
  return GuardedRead<Entries>("GetLeaderboard", [&](Database& db) -> Result<Entries> {
    Result<Session> session = Authenticate(db, sessionTicket);
    if (!session) return session.Error();
    if (!text::IsName(statisticName, kMaxKeyBytes)) {
      return Refuse<Entries>(errors::kInvalidParams, "the statistic name is not a valid name");
    }
    if (startPosition < 0)
      return Refuse<Entries>(errors::kInvalidParams, "the start position must not be negative");
    if (maxResults < 1 || maxResults > kMaxLeaderboardResults) {
      return Refuse<Entries>(errors::kInvalidParams, "a leaderboard read gives 1 to 100 entries");
    }
    return ReadBoard(db, session.Value().titleId, statisticName, startPosition, maxResults);
  });
}

Result<std::vector<LeaderboardEntry>> GameService::GetLeaderboardAroundPlayer(
    std::string_view sessionTicket, std::string_view statisticName,
    const std::optional<std::string>& playerId, std::int32_t maxResults) {
  using Entries = std::vector<LeaderboardEntry>;
  return GuardedRead<Entries>("GetLeaderboardAroundPlayer", [&](Database& db) -> Result<Entries> {
    Result<Session> session = Authenticate(db, sessionTicket);
    if (!session) return session.Error();
    if (!text::IsName(statisticName, kMaxKeyBytes)) {
      return Refuse<Entries>(errors::kInvalidParams, "the statistic name is not a valid name");
    }
    if (maxResults < 1 || maxResults > kMaxLeaderboardResults) {
      return Refuse<Entries>(errors::kInvalidParams, "a leaderboard read gives 1 to 100 entries");
    }
    const std::string& titleId = session.Value().titleId;
    const std::string& target = playerId.value_or(session.Value().playerId);
    if (target != session.Value().playerId && !PlayerExists(db, target, titleId)) {
      return Refuse<Entries>(errors::kAccountNotFound, "no such player in this title");
    }

    Statement own = db.Prepare("SELECT value, reached_seq FROM statistics WHERE player_id = ? AND name = ?");
    own.Bind(1, target).Bind(2, statisticName);
    if (!own.Step()) return Entries{};
    const std::int64_t value = own.Int(0);
    const std::int64_t reach = own.Int(1);

    Statement ahead = db.Prepare(
        "SELECT COUNT(*) FROM statistics WHERE title_id = ? AND name = ? "
        "AND (value > ? OR (value = ? AND reached_seq < ?))");
    ahead.Bind(1, titleId).Bind(2, statisticName).Bind(3, value).Bind(4, value).Bind(5, reach);
    const std::int64_t position = ahead.Step() ? ahead.Int(0) : 0;
    Statement count = db.Prepare("SELECT COUNT(*) FROM statistics WHERE title_id = ? AND name = ?");
    count.Bind(1, titleId).Bind(2, statisticName);
    const std::int64_t total = count.Step() ? count.Int(0) : 0;

    // Centre the player, then slide the window back inside the board at either end.
    std::int64_t start = position - (maxResults - 1) / 2;
    start = std::min(start, total - maxResults);
    start = std::max<std::int64_t>(start, 0);
    return ReadBoard(db, titleId, statisticName, start, maxResults);
  });
}

Result<std::int64_t> GameService::SetEntityObjects(std::string_view sessionTicket, std::string_view entityId,
                                                   std::string_view entityType,
                                                   const std::vector<EntityObject>& objects,
                                                   std::optional<std::int64_t> expectedVersion) {
  return Guarded<std::int64_t>("SetEntityObjects", [&]() -> Result<std::int64_t> {
    Result<Session> session = Authenticate(*db_, sessionTicket);
    if (!session) return session.Error();
    const std::string& playerId = session.Value().playerId;
    if (entityType != kPlayerEntityType || entityId != playerId) {
      return Refuse<std::int64_t>(errors::kNotAuthorized,
                                  "a player may write only its own title player entity");
    }
    if (objects.empty() || objects.size() > kMaxObjectsPerWrite) {
      return Refuse<std::int64_t>(errors::kInvalidParams, "a write carries 1 to 5 objects");
    }
    std::set<std::string_view> names;
    std::vector<std::string> texts;
    for (const EntityObject& object : objects) {
      if (!text::IsName(object.name, kMaxKeyBytes)) {
        return Refuse<std::int64_t>(
            errors::kInvalidParams,
            "an object name must be 1 to 128 bytes of UTF-8 without control characters");
      }
      if (!names.insert(object.name).second) {
        return Refuse<std::int64_t>(errors::kInvalidParams, "each object name may appear once per write");
      }
      if (!object.data.is_object()) {
        return Refuse<std::int64_t>(errors::kInvalidParams, "an object's data must be a JSON object");
      }
      if (NestedDeeperThan(object.data, kMaxObjectDepth)) {
        return Refuse<std::int64_t>(errors::kInvalidParams, "an object's data may nest at most 32 levels");
      }
      try {
        texts.push_back(object.data.dump());
      } catch (const nlohmann::json::type_error&) {
        return Refuse<std::int64_t>(errors::kInvalidParams, "an object's data must hold valid UTF-8 text");
      }
      if (texts.back().size() > kMaxObjectBytes) {
        return Refuse<std::int64_t>(errors::kDataTooLarge, "an object's data may take at most 10000 bytes");
      }
    }

    Transaction transaction(*db_);
    Statement read = db_->Prepare("SELECT entity_version FROM players WHERE player_id = ?");
    read.Bind(1, playerId);
    if (!read.Step()) return Refuse<std::int64_t>(errors::kAccountNotFound, "the player no longer exists");
    const std::int64_t current = read.Int(0);
    if (expectedVersion && *expectedVersion != current) {
      return Refuse<std::int64_t>(errors::kVersionMismatch, "the entity is at profile version " +
                                                                std::to_string(current) + ", not " +
                                                                std::to_string(*expectedVersion));
    }
    const std::int64_t version = current + 1;
    db_->Prepare("UPDATE players SET entity_version = ? WHERE player_id = ?")
        .Bind(1, version)
        .Bind(2, playerId)
        .Run();
    const std::int64_t now = NowMs();
    Statement write = db_->Prepare(
        "INSERT INTO entity_objects (player_id, name, data, updated_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_id, name) DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at");
    for (std::size_t i = 0; i < objects.size(); ++i) {
      write.Bind(1, playerId).Bind(2, objects[i].name).Bind(3, texts[i]).Bind(4, now);
      write.Run();
      write.Reset();
    }
    transaction.Commit();
    return version;
  });
}

}  // namespace server
