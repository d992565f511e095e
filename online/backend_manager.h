// BackendManager: the online service. Logs the player in with the device identifier at start-up, holds the
// player state for the whole run, and sends the profile, the unlocked colours, the display name and the high
// score to the game backend.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/live_instance.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "online/backend_client.h"
#include "online/stored_json.h"
#include "online/unreadable_value_keeper.h"
#include "online/user_data.h"

class BackendManager : public engine::Component {
 public:
  /// The online service, from its wake-up until it is destroyed.
  static BackendManager* Instance() { return LiveInstance<BackendManager>::Get(); }
  /// The interface language of the logged-in profile; None while there is no service or profile.
  static 语言枚举 ProfileLanguage();
  /// The profile; empty until the login has completed.
  std::shared_ptr<::UserData> UserData;
  /// The best run's colour: its three stored numbers over 255, not clamped, alpha 1.
  engine::Color 最好成绩用的颜色 = engine::Color::Black();
  /// Unlocked achievement colours as indexes into the achievement table, in unlock order, each at most once
  /// and never negative. An index past the end of the table (stored by another version of it) is kept, so
  /// readers check the range.
  std::vector<int> 已经解锁的颜色;

  // The player-data keys and the statistic.
  static constexpr const char* kUserDataKey = "UserData";
  static constexpr const char* kUnlockedColorsKey = "已经解锁的颜色";
  static constexpr const char* kBestRunColorKey = "最好成绩用的颜色";
  static constexpr const char* kHighScoreStatistic = "每日最高分数排行榜";
  /// The title when neither the client nor the setting "backend.titleId" names one.
  static constexpr const char* kDefaultTitleId = "CHROMAVOLLEY";

  /// Logs in with the device identifier (creating the account on the first login); nothing is sent when the
  /// device has none. Runs once, when the service wakes.
  void SignInWithDevice();

  /// Writes one player-data entry, the value's JSON text under the key with the permission; fire-and-forget.
  void SendUserDataToBackend(const std::string& key, const ::UserData& obj, DataPermission permissions);
  /// The same for a list of numbers ("[4,0,9]").
  void SendUserDataToBackend(const std::string& key, const std::vector<int>& obj, DataPermission permissions);
  /// Renames the player in the profile at once and on the backend; the profile itself is not sent. A name
  /// the backend refuses is one error line with its reason; the profile then takes back the name the backend
  /// holds, which refused receives too (unless a later rename is already on its way, whose answer decides).
  void ChangeDisPlayName(const std::string& name, std::function<void(const std::string& held)> refused = {});
  /// Unlocks the achievement colour whose bytes are the low 8 bits of (r, g, b), if the table has it and it
  /// is not yet unlocked: counts it for the game, shows the turret's prompt and saves the unlocked list.
  void UnlockColor(int r, int g, int b);
  /// Submits a new best score, then saves the turret's run colour as the public best-run colour.
  void SubmitHighScore(int highScore);

  // Backend reads that the game does not call; they write what they receive to the log.
  /// Reloads the profile from the stored "UserData"; the colour fields stay as they are.
  void GetUserDataFromBackend();
  /// The top of the high-score board, at most highScoreCount entries from position 0.
  static void GetLeaderboard(int highScoreCount);
  /// At most highScoreCount entries around the player's own.
  static void GetLeaderboardAroundPlayer(int highScoreCount);
  /// The player's own entry; logged exactly like GetLeaderboardAroundPlayer.
  static void GetSelfLeaderboard();
  /// Writes the sample object "MyPlayerData" {"Atk":100,"Hp":1000} to the given entity.
  static void SetEntityObject(const std::string& entityKey, const std::string& entityType);

  /// "[4,0,9]".
  static std::string UnlockedColorsToJson(const std::vector<int>& indexes);
  /// Reads a stored list of indexes element by element: elements that are no 32-bit integer, negative ones
  /// and repeats are left out, the others kept in order, and one error line names what was left out. A text
  /// that is no JSON array gives one error line and no list.
  static StoredJson::Salvaged<std::vector<int>> UnlockedColorsFromJson(std::string_view text);
  /// "[12,7,15]": attack, speed and whole duration, raw.
  static std::string BestRunColorToJson(const std::array<int32_t, 3>& numbers);
  /// Reads a stored colour number by number: a number that is no 32-bit integer, or is missing, reads as 0,
  /// numbers past the third are ignored, and one error line names them. A text that is no JSON array gives
  /// one error line and no colour.
  static StoredJson::Salvaged<std::array<int32_t, 3>> BestRunColorFromJson(std::string_view text);
  /// Each number over 255 as floats, not clamped (300 gives a channel above 1); alpha 1.
  static engine::Color BestRunColor(const std::array<int32_t, 3>& numbers);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// The device's identifiers: the secure-settings one in deviceId; the other two stay empty. Always true.
  bool GetDeviceId(std::string& deviceId, std::string& secondDeviceId, std::string& customId);
  void OnLoginSuccess(const LoginResult& result);
  void OnLoginFailure(const BackendError& error);
  /// Loads the loading screen (the content named "LoadUI") and creates it at the top level.
  void LoadGame();
  void OnDisplayName(uint64_t rename, const std::string& displayName);
  void OnDisplayNameRefused(uint64_t rename, const BackendError& error,
                            const std::function<void(const std::string&)>& refused);
  /// A returning player's profile and colours from the data that came with the login.
  void RestoreState(const LoginResult& result);
  void PlayUnlockPrompt(engine::GameObject& prompt);

  /// The title display name the backend holds: the login's report, then each accepted rename.
  std::string heldDisplayName_;
  /// Renames sent so far; only the answer to the latest one puts a name back.
  uint64_t renames_ = 0;
  /// The stored values the login could not read whole, copied aside before the first write replaces them.
  UnreadableValueKeeper keeper_;
  /// The unlock prompt's running sequence, so that a second unlock restarts it from where the prompt rests.
  struct PromptRun;
  std::shared_ptr<PromptRun> promptRun_;
};
