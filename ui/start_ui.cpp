#include "ui/start_ui.h"

#include "core/language.h"
#include "core/main_manager.h"
#include "engine/assets/prefab.h"
#include "engine/base/log.h"
#include "engine/serialize/serialize.h"
#include "gameplay/game_manager.h"
#include "online/backend_manager.h"
#include "ui/transition_ui.h"

namespace {
void Show(const engine::Handle<engine::GameObject>& panel, bool shown) {
  if (engine::GameObject* go = panel.Get()) go->SetActive(shown);
}
}  // namespace

void StartUI::OpenLanguageUI() {
  Show(语言UI, true);
  Show(开始UI, false);
}

void StartUI::CloseLanguageUI() {
  Show(语言UI, false);
  Show(开始UI, true);
}

void StartUI::Awake() {
  LiveInstance<StartUI>::Hold(this);
  MakeLanguageButtons();
}

void StartUI::MakeLanguageButtons() {
  CustomButton* button = 语言Button.Get();
  engine::GameObject* panel = 语言UI.Get();
  if (!button || !panel) {
    engine::Log::Error("StartUI on '" + GetGameObject().Name() +
                       "': no 语言Button or 语言UI; no language buttons");
    return;
  }
  engine::Handle<StartUI> self(this);
  for (语言枚举 language : kLanguages) {
    engine::GameObject* copy = engine::Instantiate(button->GetGameObject(), &panel->GetTransform());
    copy->SetActive(true);
    copy->GetComponent<CustomButton>()->ClickEvent.AddListener([self, language] {
      if (MainManager* main = MainManager::Instance()) main->SetLanguage(language);
      if (self) self->CloseLanguageUI();
    });
    if (auto* label = copy->GetComponentInChildren<engine::Text>(true)) {
      label->text = std::string(LanguageName(language));
    }
  }
}

void StartUI::Start() {
  BackendManager* backend = BackendManager::Instance();
  if (engine::InputField* field = userName.Get(); field && backend && backend->UserData) {
    field->SetText(backend->UserData->DisplayName);
  }
}

void StartUI::ChangeUserName(const std::string& name) {
  BackendManager* backend = BackendManager::Instance();
  if (!backend) return;
  engine::Handle<StartUI> self(this);
  // A refused name leaves the field: it shows the name the backend keeps.
  backend->ChangeDisPlayName(name, [self](const std::string& held) {
    if (engine::InputField* field = self ? self->userName.Get() : nullptr) field->SetText(held);
  });
}

void StartUI::StartGame() {
  engine::Handle<StartUI> self(this);
  auto start = [self] {
    GameManager::Instance()->StartGame();
    if (self) self->GetGameObject().SetActive(false);
  };
  转场UI* transition = 转场UI::Instance();
  if (!transition) {
    engine::Log::Error("StartUI: no 转场UI; the game starts uncovered");
    start();
    return;
  }
  transition->开始转场(start);
}

void StartUI::OnDestroy() {
  // Another start screen that woke later keeps its place.
  LiveInstance<StartUI>::Release(this);
}

CV_COMPONENT(StartUI) {
  f.Field("语言UI", &StartUI::语言UI);
  f.Field("语言Button", &StartUI::语言Button);
  f.Field("开始UI", &StartUI::开始UI);
  f.Field("userName", &StartUI::userName);
  f.Method("OpenLanguageUI", &StartUI::OpenLanguageUI);
  f.Method("CloseLanguageUI", &StartUI::CloseLanguageUI);
  f.Method("StartGame", &StartUI::StartGame);
  f.Method("ChangeUserName", &StartUI::ChangeUserName);
}
