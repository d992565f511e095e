// Fuzz target: the readers of the values the game keeps on the backend, which come back as text the game
// does not control: the profile record and the two colour keys. Whatever a reader accepts must write back
// to a text that reads as the same value.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "online/backend_manager.h"
#include "online/stored_json.h"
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

  if (auto profile = UserData::FromJson(text); profile.value) {
    std::string written = profile.value->ToJson();
    auto again = UserData::FromJson(written);
    FUZZ_CHECK(again.value && again.intact, "a profile the reader took does not read back from its own text");
    FUZZ_CHECK(Same(*profile.value, *again.value), "a profile changed on its way through its text");
    FUZZ_CHECK(again.value->ToJson() == written, "the profile's text is not stable");
  }

  if (auto indexes = BackendManager::UnlockedColorsFromJson(text); indexes.value) {
    auto again = BackendManager::UnlockedColorsFromJson(BackendManager::UnlockedColorsToJson(*indexes.value));
    FUZZ_CHECK(again.value && again.intact && *again.value == *indexes.value,
               "the unlocked colours changed on their way through their text");
  }

  if (auto numbers = BackendManager::BestRunColorFromJson(text); numbers.value) {
    auto again = BackendManager::BestRunColorFromJson(BackendManager::BestRunColorToJson(*numbers.value));
    FUZZ_CHECK(again.value && again.intact && *again.value == *numbers.value,
               "the best-run colour changed on its way through its text");
    engine::Color c = BackendManager::BestRunColor(*numbers.value);
    FUZZ_CHECK(c.a == 1.f, "the best-run colour is not opaque");
  }

  // The part-by-part reader under all three: a text it cannot read in whole says what is wrong with it.
  StoredJson::Reading reading = StoredJson::Read(text);
  if (reading.shape == StoredJson::Shape::Unreadable) FUZZ_CHECK(!reading.damage.empty(), "a silent refusal");
  for (const StoredJson::Part& part : reading.parts) {
    if (!part.value) FUZZ_CHECK(!part.why.empty(), "a part refused without a reason");
  }
  return 0;
}
