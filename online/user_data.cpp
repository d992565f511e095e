#include "online/user_data.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace {

using Json = nlohmann::json;

// The parser keeps non-negative integers as unsigned, so they are compared before any signed
// conversion; 18446744073709551615 read as int64 would turn into -1 and pass.
bool IsInt32(const Json& j) {
  if (j.is_number_unsigned())
    return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  // A number written with a fraction or an exponent is refused, even 3.0.
  if (!j.is_number_integer()) return false;
  auto v = j.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Sets the record's member from a stored value; returns why the value cannot be used, or nothing. Names
// that the record lacks are ignored.
std::string Take(UserData& record, const std::string& name, const Json& v) {
  if (name == "DisplayName") {
    if (v.is_string()) {
      record.DisplayName = v.get<std::string>();
    } else if (!v.is_null()) {
      return "is not a string";
    }
  } else if (name == "语言枚举") {
    if (!IsInt32(v) || !IsKnownLanguage(static_cast<int32_t>(v.get<int64_t>()))) return "is not a language";
    record.语言枚举 = static_cast<::语言枚举>(v.get<int64_t>());
  } else if (name == "玩过") {
    if (!v.is_boolean()) return "is not true or false";
    record.玩过 = v.get<bool>();
  } else if (name == "最好成绩") {
    if (!IsInt32(v)) return "is not a 32-bit integer";
    record.最好成绩 = static_cast<int32_t>(v.get<int64_t>());
  } else if (name == "初始加成") {
    if (v.is_null()) {
      record.初始加成.reset();
      return {};
    }
    if (!v.is_array()) return "is not an array";
    std::vector<int32_t> points;
    points.reserve(v.size());
    for (const Json& e : v) {
      if (!IsInt32(e)) return "is not an array of 32-bit integers";
      points.push_back(static_cast<int32_t>(e.get<int64_t>()));
    }
    record.初始加成 = std::move(points);
  }
  return {};
}

bool IsMember(const std::string& name) {
  return name == "DisplayName" || name == "语言枚举" || name == "玩过" || name == "最好成绩" ||
         name == "初始加成";
}

// A member name as the log shows it: quoted, with anything unprintable escaped.
std::string Quoted(const std::string& name) {
  return Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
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

StoredJson::Salvaged<UserData> UserData::FromJson(std::string_view text) {
  const StoredJson::Reading reading = StoredJson::Read(text);
  if (reading.shape != StoredJson::Shape::Object) {
    const std::string why = reading.shape == StoredJson::Shape::Unreadable ? "not JSON: " + reading.damage
                                                                           : std::string("not a JSON object");
    engine::Log::Error("stored \"UserData\" is not a profile record (" + why + "); it is not used");
    return {std::nullopt, false};
  }
  UserData record;
  StoredJson::Problems problems;
  bool tookAny = false;
  for (const StoredJson::Part& part : reading.parts) {
    const std::string member = part.name.empty() && !part.value ? std::string("a member") : Quoted(part.name);
    if (!part.value) {
      problems.Add(member + " cannot be read (" + part.why + ")");
    } else if (std::string why = Take(record, part.name, *part.value); !why.empty()) {
      problems.Add(member + " " + why);
    } else {
      tookAny = tookAny || IsMember(part.name);
    }
  }
  if (!reading.damage.empty()) problems.Add("the text is damaged: " + reading.damage);
  if (problems.Empty()) return {std::move(record), true};
  // A damaged text of which no member can be used is no record: it must not replace one.
  if (!tookAny) {
    engine::Log::Error("stored \"UserData\" is not a profile record (" + problems.Text() +
                       "); it is not used");
    return {std::nullopt, false};
  }
  engine::Log::Error("stored \"UserData\": " + problems.Text() +
                     "; what cannot be used takes a new record's value, the rest is kept");
  return {std::move(record), false};
}
