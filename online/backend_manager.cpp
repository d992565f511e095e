#include "online/backend_manager.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/serialize.h"

namespace {

using Json = nlohmann::json;

// A stored array of 32-bit integers, or nothing after one error line naming the key.
std::optional<std::vector<int32_t>> ReadIntArray(std::string_view text, const char* key,
                                                 std::optional<size_t> exactSize) {
  std::string why;
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    why = "not JSON";
  } else if (!j.is_array()) {
    why = "not a JSON array";
  } else if (exactSize && j.size() != *exactSize) {
    why = "not an array of " + std::to_string(*exactSize) + " numbers";
  } else {
    std::vector<int32_t> out;
    for (const Json& v : j) {
      bool fits = v.is_number_unsigned()  ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                  : v.is_number_integer() ? v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                v.get<int64_t>() <= std::numeric_limits<int32_t>::max()
                                          : false;
      if (!fits) {
        why = "an element is not a 32-bit integer";
        break;
      }
      out.push_back(static_cast<int32_t>(v.get<int64_t>()));
    }
    if (why.empty()) return out;
  }
  engine::Log::Error(std::string("stored \"") + key + "\" is " + why +
                     "; the value in memory stays as it was");
  return std::nullopt;
}

}  // namespace

std::string BackendManager::UnlockedColorsToJson(const std::vector<int>& indexes) {
  return Json(indexes).dump();
}

std::optional<std::vector<int>> BackendManager::UnlockedColorsFromJson(std::string_view text) {
  return ReadIntArray(text, kUnlockedColorsKey, std::nullopt);
}

std::string BackendManager::BestRunColorToJson(const std::array<int32_t, 3>& numbers) {
  return Json(numbers).dump();
}

std::optional<std::array<int32_t, 3>> BackendManager::BestRunColorFromJson(std::string_view text) {
  auto numbers = ReadIntArray(text, kBestRunColorKey, 3);
  if (!numbers) return std::nullopt;
  return std::array<int32_t, 3>{(*numbers)[0], (*numbers)[1], (*numbers)[2]};
}

engine::Color BackendManager::BestRunColor(const std::array<int32_t, 3>& numbers) {
  return {static_cast<float>(numbers[0]) / 255.f, static_cast<float>(numbers[1]) / 255.f,
          static_cast<float>(numbers[2]) / 255.f, 1.f};
}

void BackendManager::SendUserDataToBackend(const std::string&, const ::UserData&, DataPermission) {}
void BackendManager::ChangeDisPlayName(const std::string&) {}
void BackendManager::UnlockColor(int, int, int) {}
void BackendManager::SubmitHighScore(int) {}

void BackendManager::Awake() {
  Instance = this;
  最好成绩用的颜色 = engine::Color::Black();
  已经解锁的颜色 = {};
}

void BackendManager::OnDestroy() {
  // A later online service that took over keeps its place.
  if (Instance.Get() == this) Instance.Reset();
}

CV_COMPONENT(BackendManager) {}
