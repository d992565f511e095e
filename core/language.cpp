#include "core/language.h"

#include <charconv>

#include "engine/serialize/serialize.h"

namespace {
constexpr std::array<std::string_view, 8> kNames{"None",   "中文",    "English",  "한국어",
                                                 "日本語", "Русский", "Français", "Español"};
}  // namespace

std::string_view LanguageName(语言枚举 language) {
  auto i = static_cast<int32_t>(language);
  return IsKnownLanguage(i) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

bool IsKnownLanguage(int32_t value) {
  return value >= 0 && value < static_cast<int32_t>(kNames.size());
}

std::optional<语言枚举> LanguageFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<语言枚举>(i);
  }
  int32_t value = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The number has to fill the whole name: "2" gives English, while "2x" stops early and "8" lies
  // past the table, so both give nothing.
  if (ec == std::errc() && end == name.data() + name.size() && IsKnownLanguage(value)) {
    return static_cast<语言枚举>(value);
  }
  return std::nullopt;
}

namespace engine {

void Serde<LocalizedTexts>::Read(const Json& j, LocalizedTexts& v, ReadContext& ctx) {
  v.clear();
  if (j.is_null()) return;
  if (!j.is_object()) detail::WrongKind(ctx, "an object of texts by language", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.Push("." + it.key());
    auto language = LanguageFromName(it.key());
    if (!language) ctx.Fail("unknown language '" + it.key() + "'");
    // "English" and "2" lead to the same slot, so an object holding both keys still ends with one
    // text.
    Serde<std::string>::Read(it.value(), v[*language], ctx);
    ctx.Pop();
  }
}

}  // namespace engine

std::string TextFor(const LocalizedTexts& texts, 语言枚举 language) {
  auto it = texts.find(language);
  return it == texts.end() ? std::string() : it->second;
}
