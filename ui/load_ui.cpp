#include "ui/load_ui.h"

#include "engine/scene/game_object.h"
#include "engine/base/log.h"
#include "engine/assets/prefab.h"
#include "engine/serialize/serialize.h"
#include "engine/loop/timer.h"
#include "ui/number_text.h"

namespace {
constexpr float kProgressInterval = 0.1f;
}  // namespace

void LoadUI::Awake() {
  LoadMain();
}

void LoadUI::Start() {
  engine::Timers::Repeat(this, 0.f, kProgressInterval, [self = engine::Handle<LoadUI>(this)] {
    if (self) self->CustomUpdate();
  });
}

void LoadUI::LoadMain() {
  engine::AssetCatalog::Initialize();
  handle = engine::AssetCatalog::LoadAsync(engine::Settings::Address("Main"));
  handle.Completed([](std::shared_ptr<engine::Asset> main) { engine::Instantiate(main); });
}

void LoadUI::Close() {
  GetGameObject().SetActive(false);
}

void LoadUI::CustomUpdate() {
  // A failed load has logged its error and never completes: the screen keeps its last progress.
  if (handle.GetStatus() == engine::AssetRequest::Status::Failed) {
    engine::Timers::CancelAll(this);
    return;
  }
  ShowProgress(handle.PercentComplete());
}

void LoadUI::ShowProgress(float fraction) {
  if (engine::Image* bar = load.Get()) bar->fillAmount = fraction;
  if (engine::Text* text = percent.Get()) text->text = NumberText::Fixed1(fraction * 100.f) + "%";
  if (fraction >= 1.f) {
    GetGameObject().SetActive(false);
    // The first call runs inside Repeat, before its id is known; cancelling by owner covers it.
    engine::Timers::CancelAll(this);
  }
}

CV_COMPONENT(LoadUI) {
  f.Field("load", &LoadUI::load, engine::FieldRule::Required);
  f.Field("percent", &LoadUI::percent, engine::FieldRule::Required);
  f.Method("LoadMain", &LoadUI::LoadMain);
  f.Method("Close", &LoadUI::Close);
}
