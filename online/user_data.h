// UserData: the player profile record, and its JSON text as the backend stores it under "UserData".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "online/stored_json.h"

struct UserData {
  /// The player's display name.
  std::string DisplayName;
  /// The interface language; None until the player picks one.
  ::语言枚举 语言枚举 = ::语言枚举::None;
  /// Whether the first-game tips have been shown.
  bool 玩过 = false;
  /// The most block rows spawned in one game.
  int32_t 最好成绩 = 0;
  /// Initial bonus points for attack, speed and duration; empty until chosen. A stored null reads as no list.
  std::optional<std::vector<int32_t>> 初始加成 = std::vector<int32_t>{};

  /// The stored text: members in declaration order, no white space, non-ASCII names and text unescaped,
  /// the language as its number, no list as null.
  std::string ToJson() const;
  /// Reads a stored text member by member: members the text lacks keep a new record's values, members the
  /// record lacks are ignored, and a member that cannot be used (a wrong type, a number out of range, a
  /// value that cannot be read or was cut off) takes the new record's value while the others are kept; one
  /// error line names them. A text that is no JSON object gives one error line and no record.
  static StoredJson::Salvaged<UserData> FromJson(std::string_view text);
};
