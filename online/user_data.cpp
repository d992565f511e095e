#include "online/user_data.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace {

using Json = nlohmann::json;

// Why a stored text is refused; the caller logs it once.
struct Refusal {
  std::string why;
};

bool IsInt32(const Json& j) {
  if (j.is_number_unsigned())
    return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (!j.is_number_integer()) return false;
  auto v = j.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

int32_t Int32(const Json& j, const char* member) {
  if (!IsInt32(j)) throw Refusal{std::string("member \"") + member + "\" is not a 32-bit integer"};
  return static_cast<int32_t>(j.get<int64_t>());
}

}  // namespace

std::string UserData::ToJson() const {
  nlohmann::ordered_json j;
  j["DisplayName"] = DisplayName;
  j["语言枚举"] = static_cast<int32_t>(语言枚举);
  j["玩过"] = 玩过;
  j["最好成绩"] = 最好成绩;
  j["初始加成"] = 初始加成 ? nlohmann::ordered_json(*初始加成) : nlohmann::ordered_json(nullptr);
  // A name that is not valid UTF-8 is written with replacement characters rather than refused.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<UserData> UserData::FromJson(std::string_view text) {
  UserData record;
  try {
    engine::JsonTextError fault;
    std::optional<Json> parsed = engine::ParseJsonText(text, kStoredValueLimits, &fault);
    if (!parsed) throw Refusal{"not JSON (" + fault.message + ")"};
    const Json& j = *parsed;
    if (!j.is_object()) throw Refusal{"not a JSON object"};
    if (auto it = j.find("DisplayName"); it != j.end()) {
      if (it->is_string()) {
        record.DisplayName = it->get<std::string>();
      } else if (!it->is_null()) {
        throw Refusal{"member \"DisplayName\" is not a string"};
      }
    }
    if (auto it = j.find("语言枚举"); it != j.end()) {
      int32_t value = Int32(*it, "语言枚举");
      if (!IsKnownLanguage(value)) throw Refusal{"member \"语言枚举\" is not a language"};
      record.语言枚举 = static_cast<::语言枚举>(value);
    }
    if (auto it = j.find("玩过"); it != j.end()) {
      if (!it->is_boolean()) throw Refusal{"member \"玩过\" is not true or false"};
      record.玩过 = it->get<bool>();
    }
    if (auto it = j.find("最好成绩"); it != j.end()) record.最好成绩 = Int32(*it, "最好成绩");
    if (auto it = j.find("初始加成"); it != j.end()) {
      if (it->is_null()) {
        record.初始加成.reset();
      } else if (it->is_array()) {
        std::vector<int32_t> points;
        for (const Json& v : *it) points.push_back(Int32(v, "初始加成"));
        record.初始加成 = std::move(points);
      } else {
        throw Refusal{"member \"初始加成\" is not an array"};
      }
    }
  } catch (const Refusal& r) {
    engine::Log::Error("stored \"UserData\" is not a profile record: " + r.why + "; it is not used");
    return std::nullopt;
  }
  return record;
}
