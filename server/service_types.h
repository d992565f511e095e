// The records that the game service's calls take and give back.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/clock.h"

namespace server {

/// Who may read a player-data value: the owner alone, or every player of the title.
enum class Permission { kPrivate = 0, kPublic = 1 };

/// One stored player-data value.
struct UserDataRecord {
  std::string value;
  Permission permission = Permission::kPrivate;
  Clock::TimePoint lastUpdated;
  /// The owner's data version produced by the write that stored this value.
  std::int64_t version = 0;
};

/// Player data by key.
using PlayerData = std::map<std::string, UserDataRecord>;

struct PlayerProfile {
  std::string playerId;
  std::string displayName;
};

struct LoginResult {
  std::string playerId;
  /// Proof of this login for every later call; valid for a day.
  std::string sessionTicket;
  bool newlyCreated = false;
  /// Present for an account that existed before this login, absent for one it created.
  std::optional<PlayerProfile> profile;
  PlayerData playerData;
  std::int64_t dataVersion = 0;
};

struct UserDataResult {
  std::string playerId;
  PlayerData data;
  std::int64_t dataVersion = 0;
};

struct StatisticUpdate {
  std::string name;
  std::int32_t value = 0;
};

struct LeaderboardEntry {
  /// Place on the board, counted from 0.
  std::int64_t position = 0;
  std::string playerId;
  std::string displayName;
  std::int32_t value = 0;
};

struct EntityObject {
  std::string name;
  /// A JSON object.
  nlohmann::json data;
};

}  // namespace server
