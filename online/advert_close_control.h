// AdvertCloseControl: the advert panel's close control; a click closes the panel it belongs to.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/input.h"
#include "engine/scene/object.h"

class AdvertPanel;

class AdvertCloseControl : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Handle<AdvertPanel> panel;

  void OnPointerClick(const engine::PointerEventData& e) override;
};
