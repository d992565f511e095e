// 语言枚举: the interface language, its member names, and how localised-text maps read from content.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/serialize/serde_fwd.h"

enum class 语言枚举 : int32_t {
  None = 0,
  中文 = 1,
  English = 2,
  한국어 = 3,
  日本語 = 4,
  Русский = 5,
  Français = 6,
  Español = 7
};

/// The seven languages a player can pick, in value order (None is not one).
inline constexpr std::array<语言枚举, 7> kLanguages{语言枚举::中文,   语言枚举::English, 语言枚举::한국어,
                                                    语言枚举::日本語, 语言枚举::Русский, 语言枚举::Français,
                                                    语言枚举::Español};

/// The member's name as the player sees it ("English", "日本語"); empty for a value outside the enumeration.
std::string_view LanguageName(语言枚举 language);
/// The language named by its member name or by its decimal value ("English" or "2").
std::optional<语言枚举> LanguageFromName(std::string_view name);
/// True for None and the seven languages.
bool IsKnownLanguage(int32_t value);

/// A text per language, as every localised table holds it.
using LocalizedTexts = std::map<语言枚举, std::string>;
/// The text for the language, with no fallback to another: empty when the map lacks it.
std::string TextFor(const LocalizedTexts& texts, 语言枚举 language);

// Content names languages by member name ({"中文": "...", "English": "..."}); decimal keys ("2") read too,
// and null reads as no texts at all.
namespace engine {
template <>
struct Serde<LocalizedTexts> {
  static void Read(const Json& j, LocalizedTexts& v, ReadContext& ctx);
  static void Copy(LocalizedTexts& d, const LocalizedTexts& s, CopyContext&) { d = s; }
};
}  // namespace engine
