// StartUI: the start screen, with its language panel (one generated button per language) and its start panel
// (the name field and the start button).
#pragma once

#include <string>

#include "core/live_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "ui/custom_button.h"

class StartUI : public engine::Component {
 public:
  /// The language panel, parent of the generated language buttons.
  engine::Handle<engine::GameObject> 语言UI;
  /// The template of a language button: hidden, with a text label on itself or among its children.
  engine::Handle<CustomButton> 语言Button;
  /// The start panel.
  engine::Handle<engine::GameObject> 开始UI;
  /// The start screen while it exists.
  static StartUI* Instance() { return LiveInstance<StartUI>::Get(); }
  /// The player's display name.
  engine::Handle<engine::InputField> userName;

  /// Shows the language panel, then hides the start panel.
  void OpenLanguageUI();
  /// Hides the language panel, then shows the start panel.
  void CloseLanguageUI();
  /// Renames the player (bound to the name field's end of edit); a refused name is replaced in the field by
  /// the one the backend keeps.
  void ChangeUserName(const std::string& name);
  /// Starts a game behind the covering slide, then hides this screen (bound to the start button).
  void StartGame();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void MakeLanguageButtons();
};
