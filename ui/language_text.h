// LanguageText: a label with a fixed text key that shows the key's text in the profile's language.
#pragma once

#include <string>

#include "core/language.h"
#include "engine/scene/component.h"
#include "engine/ui/ui.h"

class LanguageText : public engine::Component {
 public:
  std::string 要显示的文字;

  /// Re-reads the text; the language comes from the profile, which the sender has already written.
  void ChangeLanguage(语言枚举 language);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Text> _text;
};
