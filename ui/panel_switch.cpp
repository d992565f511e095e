#include "ui/panel_switch.h"

#include "engine/serialize/serialize.h"

engine::GameObject* PanelSwitch::Panel() const {
  // A panel that was named and has gone is not replaced by the control's own object.
  if (Target.WasSet()) return Target.Get();
  return &GetGameObject();
}

void PanelSwitch::Show() {
  if (engine::GameObject* panel = Panel()) panel->SetActive(true);
}

void PanelSwitch::Hide() {
  if (engine::GameObject* panel = Panel()) panel->SetActive(false);
}

void PanelSwitch::Toggle() {
  if (engine::GameObject* panel = Panel()) panel->SetActive(!panel->ActiveSelf());
}

CV_COMPONENT(PanelSwitch) {
  f.Field("Target", &PanelSwitch::Target);
  f.Method("Show", &PanelSwitch::Show);
  f.Method("Hide", &PanelSwitch::Hide);
  f.Method("Toggle", &PanelSwitch::Toggle);
}
