#include "core/language_data.h"

#include "engine/serialize/serialize.h"
#include "online/backend_manager.h"

std::string LanguageData::GetLanguage(std::string_view key) const {
  语言枚举 language = BackendManager::ProfileLanguage();
  if (language == 语言枚举::None) language = 语言枚举::中文;
  auto entry = Languages.find(std::string(key));
  if (entry == Languages.end()) return "noText";
  // A text that is present but empty is returned as it is; MissingTexts is what reports it.
  if (auto text = entry->second.find(language); text != entry->second.end()) return text->second;
  auto chinese = entry->second.find(语言枚举::中文);
  // The key itself serves for a table on which FixUp has not run.
  return chinese != entry->second.end() ? chinese->second : entry->first;
}

void LanguageData::FixUp() {
  for (auto& [key, texts] : Languages) {
    // An entry read without texts holds an empty map: both rules give it 中文 = key.
    if (!texts.count(语言枚举::中文)) texts[语言枚举::中文] = key;
  }
}

std::vector<std::string> LanguageData::MissingTexts() const {
  std::vector<std::string> out;
  for (const auto& [key, texts] : Languages) {
    for (语言枚举 l : kLanguages) {
      auto it = texts.find(l);
      if (it == texts.end() || it->second.empty()) out.push_back(key + ": " + std::string(LanguageName(l)));
    }
  }
  return out;
}

CV_ASSET(LanguageData) {
  f.Field("Languages", &LanguageData::Languages);
}
