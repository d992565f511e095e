#include "ui/initial_bonus_ui.h"

#include <string>

#include "core/saturating_math.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/serialize/serialize.h"
#include "gameplay/turret.h"
#include "online/backend_manager.h"

namespace {

// The first image on the text's own object or its ancestors.
engine::Image* FillBarOf(engine::Text& text) {
  for (engine::Transform* t = &text.GetTransform(); t; t = t->Parent()) {
    if (auto* image = t->GetGameObject().GetComponent<engine::Image>()) return image;
  }
  return nullptr;
}

}  // namespace

std::vector<int32_t>* 初始加成UI::NowList() const {
  // Points into the profile's own list, so an edit through it changes the profile directly. Null
  // when no profile is held or the profile has no list.
  return _profile && _profile->初始加成 ? &*_profile->初始加成 : nullptr;
}

bool 初始加成UI::CheckIndex(int index) const {
  if (index >= 0 && index < kAttributes) return true;
  engine::Log::Error("初始加成UI: attribute " + std::to_string(index) + " is not 0, 1 or 2; nothing changes");
  return false;
}

void 初始加成UI::ShowFree() {
  if (engine::Text* text = 剩余.Get()) text->text = std::to_string(初始点数);
}

void 初始加成UI::ShowEntry(size_t i) {
  std::vector<int32_t>* list = NowList();
  // Texts and list may differ in length; an index missing from either one is skipped.
  if (!list || i >= list->size() || i >= texts.size()) return;
  engine::Text* text = texts[i].Get();
  if (!text) return;
  const int32_t points = (*list)[i];
  text->text = std::to_string(points);
  if (engine::Image* bar = FillBarOf(*text)) {
    // With a total of 10, 3 points fill the bar to 0.3. A total of 0 or less empties it instead of
    // dividing by it.
    bar->fillAmount = 最大点数 > 0 ? static_cast<float>(points) / static_cast<float>(最大点数) : 0.f;
  }
}

void 初始加成UI::OnEnable() {
  // Shown again before a turret woke: the next hiding decides where the allocation goes.
  if (_owedBy.Get() == this) _owedBy.Reset();
  初始点数 = 最大点数;
  BackendManager* backend = BackendManager::Instance();
  _profile = backend ? backend->UserData : nullptr;
  if (!_profile) {
    engine::Log::Error("初始加成UI: no player profile; the panel shows nothing");
    return;
  }
  std::vector<int32_t>* list = NowList();
  if (list && !list->empty()) {
    // A short stored list reads its missing attributes as 0; the panel keeps three from then on.
    if (list->size() < kAttributes) list->resize(kAttributes, 0);
    for (int a = 0; a < kAttributes; ++a)
      初始点数 = SaturatingMath::Sub(初始点数, (*list)[static_cast<size_t>(a)]);
    ShowFree();
    for (size_t i = 0; i < texts.size(); ++i) ShowEntry(i);
    return;
  }
  _profile->初始加成 = std::vector<int32_t>(kAttributes, 0);
  ShowFree();
  // The fill bars keep what they showed.
  for (const auto& handle : texts) {
    if (engine::Text* text = handle.Get()) text->text = "0";
  }
}

void 初始加成UI::加初始数值(int _属性类型) {
  std::vector<int32_t>* list = NowList();
  if (!list || !CheckIndex(_属性类型)) return;
  const auto i = static_cast<size_t>(_属性类型);
  // With nothing free the list stays as it is and only the free points are written again.
  if (初始点数 > 0) {
    (*list)[i] = SaturatingMath::Add((*list)[i], 1);
    初始点数 -= 1;
    ShowEntry(i);
  }
  ShowFree();
}

void 初始加成UI::减初始数值(int _属性类型) {
  std::vector<int32_t>* list = NowList();
  if (!list || !CheckIndex(_属性类型)) return;
  const auto i = static_cast<size_t>(_属性类型);
  // An attribute at 0 has no point to give back, so this method cannot bring an entry below 0 or
  // create free points.
  if ((*list)[i] > 0) {
    (*list)[i] -= 1;
    初始点数 = SaturatingMath::Add(初始点数, 1);
    ShowEntry(i);
    ShowFree();
  }
}

void 初始加成UI::OnDisable() {
  if (炮台* turret = 炮台::Instance()) {
    AddTo(*turret);
  } else {
    _owedBy = this;
  }
}

void 初始加成UI::GiveOwedBonus(炮台& turret) {
  初始加成UI* panel = _owedBy.Get();
  _owedBy.Reset();
  if (panel) panel->AddTo(turret);
}

void 初始加成UI::AddTo(炮台& turret) {
  std::vector<int32_t>* list = NowList();
  if (!list) return;
  auto entry = [list](size_t i) { return i < list->size() ? (*list)[i] : 0; };
  ::小球属性& attributes = turret.小球属性;
  attributes.攻击力 = SaturatingMath::Add(attributes.攻击力, entry(0));
  attributes.速度 = SaturatingMath::Add(attributes.速度, entry(1));
  attributes.持续时间 += static_cast<float>(entry(2));
  turret.重新计算攻击力();
}

CV_COMPONENT(初始加成UI) {
  f.Field("最大点数", &初始加成UI::最大点数);
  f.Field("剩余", &初始加成UI::剩余);
  f.Field("texts", &初始加成UI::texts);
  f.Method("加攻击力", &初始加成UI::加攻击力);
  f.Method("加速度", &初始加成UI::加速度);
  f.Method("加持续时间", &初始加成UI::加持续时间);
  f.Method("减攻击力", &初始加成UI::减攻击力);
  f.Method("减速度", &初始加成UI::减速度);
  f.Method("减持续时间", &初始加成UI::减持续时间);
}
