#include "online/advert_panel.h"

#include <cmath>
#include <utility>

#include "core/saturating_math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/loop/time.h"
#include "online/advert_close_control.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// With equal anchors, size is the full size; with spread anchors it is added to the span between
// them, so {0, 0} to {1, 1} with size 0 fills the parent.
GameObject* Rect(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                 Vec2 position = {}) {
  GameObject* go = engine::CreateGameObject(name, &parent.GetTransform());
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return go;
}

engine::Text* Label(GameObject& go, std::string text, int fontSize) {
  auto* label = go.AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = engine::TextAnchor::MiddleCenter;
  // Labels take no presses, so one on the cross reaches the Close image that carries the click
  // handler.
  label->raycastTarget = false;
  return label;
}

}  // namespace

AdvertPanel* AdvertPanel::Open(const std::string& placementId, std::function<void(ShowResult)> done,
                               float seconds) {
  GameObject* root = engine::CreateGameObject("AdvertPanel");
  root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

  // The backdrop takes every press, so nothing of the game underneath reacts while the advert runs.
  GameObject* backdrop = Rect("Backdrop", *root, {0, 0}, {1, 1}, {0, 0});
  backdrop->AddComponent<engine::Image>()->color = Color(0.06f, 0.06f, 0.09f, 0.97f);
  Label(*Rect("Title", *root, {0, 0.5f}, {1, 0.5f}, {0, 160}, {0, 260}), "Rewarded video", 72);
  Label(*Rect("Placement", *root, {0, 0.5f}, {1, 0.5f}, {0, 80}, {0, 150}), placementId, 36)->color =
      Color(1, 1, 1, 0.5f);
  engine::Text* countdown =
      Label(*Rect("Countdown", *root, {0, 0.5f}, {1, 0.5f}, {0, 200}, {0, -60}), "", 64);

  GameObject* close = Rect("Close", *root, {1, 1}, {1, 1}, {140, 140}, {-110, -110});
  close->AddComponent<engine::Image>()->color = Color(1, 1, 1, 0.85f);
  Label(*Rect("X", *close, {0, 0}, {1, 1}, {0, 0}), "\u00d7", 96)->color = Color(0.06f, 0.06f, 0.09f, 1);

  auto* panel = root->AddComponent<AdvertPanel>();
  panel->done_ = std::move(done);
  // A negative or NaN duration becomes 0, and the advert then counts as watched from the start.
  panel->remaining_ = seconds > 0 ? seconds : 0;
  panel->countdown_ = countdown;
  panel->close_ = close;
  close->AddComponent<AdvertCloseControl>()->panel = panel;
  panel->ShowRemaining();
  return panel;
}

void AdvertPanel::Update() {
  if (remaining_ <= 0) return;
  remaining_ -= engine::Time::UnscaledDeltaTime();
  if (remaining_ < 0) remaining_ = 0;
  ShowRemaining();
}

void AdvertPanel::ShowRemaining() {
  engine::Text* text = countdown_.Get();
  if (!text) return;
  // Rounded up, so 4.2 s left reads "Reward in 5 s" and the count never shows 0 before the reward
  // is earned.
  text->text = remaining_ > 0
                   ? "Reward in " + std::to_string(SaturatingMath::FromFloat(std::ceil(remaining_))) + " s"
                   : "Reward earned";
}

void AdvertPanel::Close() {
  // Reported before the removal, because OnDestroy reports an outcome still open as Skipped.
  Report(remaining_ <= 0 ? ShowResult::Finished : ShowResult::Skipped);
  engine::Destroy(&GetGameObject());
}

void AdvertPanel::OnDestroy() {
  Report(ShowResult::Skipped);
}

void AdvertPanel::Report(ShowResult result) {
  // Once only: the service would otherwise count one view twice.
  if (auto done = std::exchange(done_, nullptr)) done(result);
}
