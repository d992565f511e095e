// Fuzz target: the readers of the values the game keeps on the backend, which come back as text the game
// does not control: the profile record and the two colour keys. Whatever a reader accepts must write back
// to a text that reads as the same value.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/serialize/json_text.h"
#include "online/backend_manager.h"
#include "online/user_data.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool Same(const UserData& a, const UserData& b) {
  return a.DisplayName == b.DisplayName && a.语言枚举 == b.语言枚举 && a.玩过 == b.玩过 &&
         a.最好成绩 == b.最好成绩 && a.初始加成 == b.初始加成;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  if (std::optional<UserData> profile = UserData::FromJson(text)) {
    std::string written = profile->ToJson();
    std::optional<UserData> again = UserData::FromJson(written);
    FUZZ_CHECK(again.has_value(), "a profile the reader took does not read back from its own text");
    FUZZ_CHECK(Same(*profile, *again), "a profile changed on its way through its text");
    FUZZ_CHECK(again->ToJson() == written, "the profile's text is not stable");
  }

  if (auto indexes = BackendManager::UnlockedColorsFromJson(text)) {
    auto again = BackendManager::UnlockedColorsFromJson(BackendManager::UnlockedColorsToJson(*indexes));
    FUZZ_CHECK(again && *again == *indexes, "the unlocked colours changed on their way through their text");
  }

  if (auto numbers = BackendManager::BestRunColorFromJson(text)) {
    auto again = BackendManager::BestRunColorFromJson(BackendManager::BestRunColorToJson(*numbers));
    FUZZ_CHECK(again && *again == *numbers, "the best-run colour changed on its way through its text");
    engine::Color c = BackendManager::BestRunColor(*numbers);
    FUZZ_CHECK(c.a == 1.f, "the best-run colour is not opaque");
  }

  // The reader under all three: whatever it refuses, it says why.
  engine::JsonTextError fault;
  if (!engine::ParseJsonText(text, kStoredValueLimits, &fault)) FUZZ_CHECK(!fault.message.empty(), "a silent refusal");
  return 0;
}
