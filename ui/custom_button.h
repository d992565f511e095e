// CustomButton: the click widget; a press animation and a click sound of its own, and its action a delay later.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/ui/input.h"
#include "engine/base/math.h"

class CustomButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  std::shared_ptr<engine::AudioClip> audioClip;
  bool bAnimation = true;
  engine::Event ClickEvent;
  float 延迟 = 0;

  void OnPointerClick(const engine::PointerEventData& e) override;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::AudioSource> _audioSource;
  engine::Vec3 StartScale{1, 1, 1};
};
