#include "ui/start_ui.h"

#include "engine/serialize.h"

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
  Instance = this;
}

void StartUI::OnDestroy() {
  // Another start screen that woke later keeps its place.
  if (Instance.Get() == this) Instance.Reset();
}

CV_COMPONENT(StartUI) {
  f("语言UI", &StartUI::语言UI)("开始UI", &StartUI::开始UI);
  f.Method("OpenLanguageUI", &StartUI::OpenLanguageUI).Method("CloseLanguageUI", &StartUI::CloseLanguageUI);
}
