// LanguageData: the authored language table, from a text key (the Chinese text) to its text per language.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"
#include "engine/assets/asset.h"

class LanguageData : public engine::Asset {
 public:
  std::map<std::string, LocalizedTexts> Languages;

  /// The key's text in the profile's language (None reads as 中文); "noText" for a key the table lacks. Keys
  /// compare exactly, letter case included. An entry without a text for the language gives its 中文 text.
  std::string GetLanguage(std::string_view key) const;
  /// In one pass: an entry without texts gets 中文 = its key; an entry without a 中文 text gets it.
  void FixUp();
  /// Entries that lack a text in one of the seven languages, as "key: English" (the content check).
  std::vector<std::string> MissingTexts() const;

  void OnLoaded() override { FixUp(); }
};
