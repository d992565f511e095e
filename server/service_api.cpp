#include "server/service_api.h"

#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "server/json_depth.h"

namespace server {
namespace {

using nlohmann::json;

// nlohmann makes a braced list an object when each element is a two-item list starting with a
// string, so this gives {"error":{"name":...,"message":...}}.
json ErrorAnswer(const ServiceError& error) {
  return json{{"error", {{"name", error.name}, {"message", error.message}}}};
}

json InvalidParams(std::string message) {
  return ErrorAnswer({errors::kInvalidParams, std::move(message)});
}

// A failed result becomes the error object; a successful one goes through shape and lands under
// "data". Result<void> has no value, so its shape takes no argument, and if constexpr keeps the
// unfitting call from being compiled.
template <typename T, typename Shape>
json Answer(const Result<T>& result, Shape&& shape) {
  if (!result) return ErrorAnswer(result.Error());
  if constexpr (std::is_void_v<T>) {
    return json{{"data", shape()}};
  } else {
    return json{{"data", shape(result.Value())}};
  }
}

// Gives nothing for numbers outside the signed range, such as 9223372036854775808, and for 1.0 or
// 1e3, which nlohmann parses as floating point.
std::optional<std::int64_t> AsInt64(const json& value) {
  // This test must come first: is_number_integer() is also true for unsigned values, and reading a
  // large one as signed would turn it negative.
  if (value.is_number_unsigned()) {
    auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// Reads the members of one request object; the first problem found becomes the call's InvalidParams.
class FieldReader {
 public:
  FieldReader(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

  // A missing or mistyped field gives an empty string and records the failure, whereas a field
  // sent as "" gives the same string without one.
  std::string String(const char* name) { return OptionalString(name, true).value_or(std::string()); }

  // Nothing comes back both for an absent field and for one of the wrong type; only Failure()
  // tells them apart.
  std::optional<std::string> OptionalString(const char* name, bool required = false) {
    const json* value = Find(name, required);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) return Wrong(name, "a string");
    return value->get<std::string>();
  }

  bool OptionalBool(const char* name, bool fallback) {
    const json* value = Find(name, false);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) {
      Wrong(name, "true or false");
      return fallback;
    }
    return value->get<bool>();
  }

  std::int32_t Int32(const char* name) {
    const json* value = Find(name, true);
    if (value == nullptr) return 0;
    // Reading 64 bits first lets the range test see the true number, so 2147483648 is refused
    // instead of wrapping to a negative one.
    std::optional<std::int64_t> number = AsInt64(*value);
    if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max()) {
      Wrong(name, "an integer in the 32-bit range");
      return 0;
    }
    return static_cast<std::int32_t>(*number);
  }

  std::optional<std::int64_t> OptionalInt64(const char* name) {
    const json* value = Find(name, false);
    if (value == nullptr) return std::nullopt;
    std::optional<std::int64_t> number = AsInt64(*value);
    if (!number) return Wrong(name, "an integer in the 64-bit range");
    return number;
  }

  std::optional<std::vector<std::string>> OptionalStringArray(const char* name) {
    const json* value = Find(name, false);
    if (value == nullptr) return std::nullopt;
    if (!value->is_array()) return Wrong(name, "an array of strings");
    std::vector<std::string> items;
    // One element of another type refuses the whole array. An empty array gives an empty list,
    // distinct from the nullopt of an absent field.
    for (const json& item : *value) {
      if (!item.is_string()) return Wrong(name, "an array of strings");
      items.push_back(item.get<std::string>());
    }
    return items;
  }

  /// A required member of the given JSON type; null when absent or of another type.
  const json* Member(const char* name, json::value_t type, const char* description) {
    const json* value = Find(name, true);
    if (value == nullptr) return nullptr;
    // The match is exact, which suits arrays and objects; an integer may carry either of two
    // number types and needs AsInt64 instead.
    if (value->type() != type) {
      Wrong(name, description);
      return nullptr;
    }
    return value;
  }

  const std::optional<ServiceError>& Failure() const { return failure_; }
  // Later problems are dropped, so callers can read several fields in a row and test once at the
  // end.
  void Fail(std::string message) {
    if (!failure_) failure_ = ServiceError{errors::kInvalidParams, std::move(message)};
  }

 private:
  // Path "statistics[2]" and name "value" give "statistics[2].value"; a top-level field has an
  // empty path and shows its bare name.
  std::string Where(const char* name) const { return path_.empty() ? name : path_ + "." + name; }

  // A member set to null counts as absent.
  const json* Find(const char* name, bool required) {
    auto found = object_.find(name);
    if (found == object_.end() || found->is_null()) {
      if (required) Fail("the field '" + Where(name) + "' is missing");
      return nullptr;
    }
    return &*found;
  }

  // Returning nullopt_t lets a function with any optional return type record the failure and leave
  // in one statement.
  std::nullopt_t Wrong(const char* name, const char* expected) {
    Fail("the field '" + Where(name) + "' must be " + expected);
    return std::nullopt;
  }

  // Borrowed, not copied: the request must outlive the reader and the pointers that Find and
  // Member return into it.
  const json& object_;
  std::string path_;
  std::optional<ServiceError> failure_;
};

// Every value other than kPublic reads as "private".
const char* PermissionName(Permission permission) {
  return permission == Permission::kPublic ? "public" : "private";
}

std::int64_t Milliseconds(Clock::TimePoint time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

json PlayerDataJson(const PlayerData& data) {
  // A default json would be written as null; starting from object() makes a player without data
  // come out as {}.
  json out = json::object();
  for (const auto& [key, record] : data) {
    out[key] = {{"value", record.value},
                {"permission", PermissionName(record.permission)},
                {"lastUpdated", Milliseconds(record.lastUpdated)},
                {"version", record.version}};
  }
  return out;
}

json LeaderboardJson(const std::vector<LeaderboardEntry>& entries) {
  // For the same reason an empty board comes out as [] and not null.
  json board = json::array();
  for (const LeaderboardEntry& entry : entries) {
    board.push_back({{"position", entry.position},
                     {"playerId", entry.playerId},
                     {"displayName", entry.displayName},
                     {"value", entry.value}});
  }
  return json{{"leaderboard", std::move(board)}};
}

json LoginWithDevice(GameService& service, FieldReader& in) {
  std::string titleId = in.String("titleId");
  std::string deviceId = in.String("deviceId");
  // Leaving the field out passes false, so a client has to ask for a new account explicitly.
  bool createAccount = in.OptionalBool("createAccount", false);
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.LoginWithDevice(titleId, deviceId, createAccount), [](const LoginResult& login) {
    json data{{"playerId", login.playerId},
              {"sessionTicket", login.sessionTicket},
              {"newlyCreated", login.newlyCreated},
              {"playerData", PlayerDataJson(login.playerData)},
              {"dataVersion", login.dataVersion}};
    // The "profile" member is left out, not set to null, when the service supplies none.
    if (login.profile) {
      data["profile"] = {{"playerId", login.profile->playerId}, {"displayName", login.profile->displayName}};
    }
    return data;
  });
}

json GetUserData(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  std::optional<std::string> playerId = in.OptionalString("playerId");
  // An absent list stays nullopt and [] stays an empty list, so the service can tell "no filter"
  // from a filter naming no keys.
  std::optional<std::vector<std::string>> keys = in.OptionalStringArray("keys");
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.GetUserData(ticket, playerId, keys), [](const UserDataResult& result) {
    return json{{"playerId", result.playerId},
                {"playerData", PlayerDataJson(result.data)},
                {"dataVersion", result.dataVersion}};
  });
}

json UpdateUserData(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  const json* data = in.Member("data", json::value_t::object, "an object of strings");
  std::optional<std::string> permissionName = in.OptionalString("permission");
  std::map<std::string, std::string> values;
  if (data != nullptr) {
    for (const auto& [key, value] : data->items()) {
      if (!value.is_string()) {
        in.Fail("every value of the field 'data' must be a string");
        break;
      }
      values[key] = value.get<std::string>();
    }
  }
  // An omitted permission means private, so data is not made public by oversight. An empty
  // optional equals no string, which lets the first comparison go without a presence test. Case
  // matters: "Public" is refused.
  Permission permission = Permission::kPrivate;
  if (permissionName == "public") {
    permission = Permission::kPublic;
  } else if (permissionName && *permissionName != "private") {
    in.Fail("the field 'permission' must be \"private\" or \"public\"");
  }
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.UpdateUserData(ticket, values, permission), [](std::int64_t version) {
    return json{{"dataVersion", version}};
  });
}

json UpdateDisplayName(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  std::string displayName = in.String("displayName");
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  // The answer carries the name as stored (trimmed), which is what every other player sees.
  return Answer(service.UpdateDisplayName(ticket, displayName), [](const std::string& stored) {
    return json{{"displayName", stored}};
  });
}

json UpdateStatistics(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  const json* list = in.Member("statistics", json::value_t::array, "an array of {name, value} objects");
  std::vector<StatisticUpdate> updates;
  if (list != nullptr) {
    // The failure test in the condition ends the loop after the first faulty element, and skips it
    // altogether when an earlier field, such as the ticket, was already wrong.
    for (std::size_t i = 0; i < list->size() && !in.Failure(); ++i) {
      const json& item = (*list)[i];
      std::string path = "statistics[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        in.Fail("the field '" + path + "' must be an object");
        break;
      }
      FieldReader itemReader(item, path);
      // Braced initialisers run left to right, so when both members are bad the name is the one
      // reported.
      StatisticUpdate update{itemReader.String("name"), itemReader.Int32("value")};
      // The element's reader keeps its own failure, so it must be handed to the outer reader, the
      // one tested before the service call. The placeholder update pushed next is then never used.
      if (itemReader.Failure()) in.Fail(itemReader.Failure()->message);
      updates.push_back(std::move(update));
    }
  }
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.UpdateStatistics(ticket, updates), [] { return json::object(); });
}

json GetLeaderboard(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  std::string statisticName = in.String("statisticName");
  std::int32_t startPosition = in.Int32("startPosition");
  // Only the 32-bit range is checked here; a maxResults of 0 or 1000 goes on to the service
  // unchanged.
  std::int32_t maxResults = in.Int32("maxResults");
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.GetLeaderboard(ticket, statisticName, startPosition, maxResults), LeaderboardJson);
}

json GetLeaderboardAroundPlayer(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  std::string statisticName = in.String("statisticName");
  std::optional<std::string> playerId = in.OptionalString("playerId");
  std::int32_t maxResults = in.Int32("maxResults");
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.GetLeaderboardAroundPlayer(ticket, statisticName, playerId, maxResults),
                LeaderboardJson);
}

json SetEntityObjects(GameService& service, FieldReader& in) {
  std::string ticket = in.String("sessionTicket");
  std::string entityId = in.String("entityId");
  std::string entityType = in.String("entityType");
  const json* list = in.Member("objects", json::value_t::array, "an array of {name, data} objects");
  // An absent version arrives as nullopt, which keeps "no expectation" apart from an expected
  // version of 0.
  std::optional<std::int64_t> expectedVersion = in.OptionalInt64("expectedVersion");
  std::vector<EntityObject> objects;
  if (list != nullptr) {
    for (std::size_t i = 0; i < list->size() && !in.Failure(); ++i) {
      const json& item = (*list)[i];
      std::string path = "objects[" + std::to_string(i) + "]";
      if (!item.is_object()) {
        in.Fail("the field '" + path + "' must be an object");
        break;
      }
      FieldReader itemReader(item, path);
      std::string name = itemReader.String("name");
      const json* data = itemReader.Member("data", json::value_t::object, "a JSON object");
      // The loop must leave before the push: after a failure data may be null, and the push
      // dereferences it.
      if (itemReader.Failure()) {
        in.Fail(itemReader.Failure()->message);
        break;
      }
      objects.push_back(EntityObject{std::move(name), *data});
    }
  }
  if (in.Failure()) return ErrorAnswer(*in.Failure());
  return Answer(service.SetEntityObjects(ticket, entityId, entityType, objects, expectedVersion),
                [](std::int64_t version) {
                  return json{{"profileVersion", version}};
                });
}

using Operation = json (*)(GameService&, FieldReader&);

// Names match exactly, case included. Keep the size equal to the number of entries: spare slots
// would hold an empty name and a null function pointer, and an empty operation name would match
// them. The names are string literals, so data() ends in a null character, as the %s in Handle
// needs.
constexpr std::array<std::pair<std::string_view, Operation>, 8> kOperations{{
    {"LoginWithDevice", LoginWithDevice},
    {"GetUserData", GetUserData},
    {"UpdateUserData", UpdateUserData},
    {"UpdateDisplayName", UpdateDisplayName},
    {"UpdateStatistics", UpdateStatistics},
    {"GetLeaderboard", GetLeaderboard},
    {"GetLeaderboardAroundPlayer", GetLeaderboardAroundPlayer},
    {"SetEntityObjects", SetEntityObjects},
}};

}  // namespace

json ServiceApi::Handle(std::string_view operation, const json& request) {
  auto found = std::find_if(kOperations.begin(), kOperations.end(),
                            [&](const auto& entry) { return entry.first == operation; });
  if (found == kOperations.end()) {
    return ErrorAnswer({errors::kUnknownOperation, "there is no operation of that name"});
  }
  // find() on a non-object finds nothing, so without this test a request of [] would be reported
  // as a missing field.
  if (!request.is_object()) return InvalidParams("the request must be a JSON object");
  if (NestedDeeperThan(request, kMaxRequestDepth)) return InvalidParams("the request nests too deeply");
  try {
    FieldReader reader(request, "");
    return found->second(service_, reader);
  } catch (const std::exception& failure) {
    // Every member is type-checked before use, so this is a fault of ours, not of the request.
    std::fprintf(stderr, "service api: %s failed: %s\n", found->first.data(), failure.what());
    // The exception's text goes to stderr only; the client gets a fixed message.
    return ErrorAnswer({errors::kInternalError, "the request could not be handled"});
  }
}

std::string ServiceApi::HandleText(std::string_view operation, std::string_view requestText) {
  json answer;
  if (requestText.size() > kMaxRequestBytes) {
    answer = ErrorAnswer({errors::kDataTooLarge, "a request may take at most 1 MiB"});
  } else if (TextNestsDeeperThan(requestText, kMaxRequestDepth)) {
    answer = InvalidParams("the request nests too deeply");
  } else {
    json request = json::parse(requestText, nullptr, false);
    answer =
        request.is_discarded() ? InvalidParams("the request is not valid JSON") : Handle(operation, request);
  }
  // Replacing stray bytes keeps the writer from throwing; stored text was checked as UTF-8 on the way in.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace server
