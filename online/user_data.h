// UserData: the player profile record, and its JSON text as the backend stores it under "UserData".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "engine/serialize/json_text.h"

/// Every stored value is short JSON (the backend keeps at most 10000 bytes a value); a text beyond these
/// limits is refused before it is walked.
inline constexpr engine::JsonLimits kStoredValueLimits{64 << 10, 16};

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
  /// Reads a stored text: members the text lacks keep a new record's values, members the record lacks are
  /// ignored. Text that is not such a record gives one error line and nothing.
  static std::optional<UserData> FromJson(std::string_view text);
};
