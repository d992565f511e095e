// BackendManager: the online service; holds the player state for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "online/backend_client.h"
#include "online/user_data.h"

class BackendManager : public engine::Component {
 public:
  /// The online service, from its wake-up until it is destroyed.
  static inline engine::Handle<BackendManager> Instance;
  /// The profile; empty until the login has completed.
  std::shared_ptr<::UserData> UserData;
  /// The best run's colour: its three stored numbers over 255, not clamped, alpha 1.
  engine::Color 最好成绩用的颜色 = engine::Color::Black();
  /// Unlocked achievement colours as indexes into the achievement table, in unlock order.
  std::vector<int> 已经解锁的颜色;

  // The player-data keys.
  static constexpr const char* kUserDataKey = "UserData";
  static constexpr const char* kUnlockedColorsKey = "已经解锁的颜色";
  static constexpr const char* kBestRunColorKey = "最好成绩用的颜色";

  // The backend writes. Declared here for their callers; they send nothing until the writes are built.
  /// Writes one player-data entry, the value's JSON text under the key with the permission; fire-and-forget.
  void SendUserDataToBackend(const std::string& key, const ::UserData& obj, DataPermission permissions);
  /// Renames the player in the profile at once and on the backend.
  void ChangeDisPlayName(const std::string& name);
  /// Unlocks the achievement colour of the run colour (r, g, b), if there is one not yet unlocked.
  void UnlockColor(int r, int g, int b);
  /// Submits a new best score with the best run's colour.
  void SubmitHighScore(int highScore);

  /// "[4,0,9]".
  static std::string UnlockedColorsToJson(const std::vector<int>& indexes);
  /// Reads a stored list of indexes; anything but an array of 32-bit integers gives one error line and
  /// nothing.
  static std::optional<std::vector<int>> UnlockedColorsFromJson(std::string_view text);
  /// "[12,7,15]": attack, speed and whole duration, raw.
  static std::string BestRunColorToJson(const std::array<int32_t, 3>& numbers);
  /// Reads a stored colour; anything but an array of exactly three 32-bit integers gives one error line and
  /// nothing.
  static std::optional<std::array<int32_t, 3>> BestRunColorFromJson(std::string_view text);
  /// Each number over 255 as floats, not clamped (300 gives a channel above 1); alpha 1.
  static engine::Color BestRunColor(const std::array<int32_t, 3>& numbers);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
