#include "ui/custom_button.h"

#include "core/function_library.h"
#include "engine/scene/game_object.h"
#include "engine/serialize/serialize.h"
#include "engine/loop/tween.h"

void CustomButton::Awake() {
  auto* source = GetGameObject().AddComponent<engine::AudioSource>();
  source->clip = audioClip;
  source->playOnAwake = false;
  _audioSource = source;
  StartScale = GetTransform().LocalScale();
}

void CustomButton::OnPointerClick(const engine::PointerEventData&) {
  if (bAnimation) {
    // Both targets come from the rest scale, so any number of quick clicks settles back at it.
    engine::Vec3 rest = StartScale;
    engine::Handle<engine::Transform> self(&GetTransform());
    engine::Tweens::Scale(GetTransform(), rest * 0.8f, 0.1f).SetUnscaled().OnComplete([self, rest] {
      if (self) engine::Tweens::Scale(*self, rest, 0.05f).SetUnscaled();
    });
  }
  if (_audioSource) _audioSource->Play();
  // The handle is tested when the delay ends, so a button destroyed in the meantime invokes
  // nothing.
  engine::Handle<CustomButton> button(this);
  FunctionLibrary::WaitSecondToDo(
      [button] {
        if (button) button->ClickEvent.Invoke();
      },
      延迟);
}

CV_COMPONENT(CustomButton) {
  f.Field("audioClip", &CustomButton::audioClip);
  f.Field("bAnimation", &CustomButton::bAnimation);
  f.Field("ClickEvent", &CustomButton::ClickEvent);
  f.Field("延迟", &CustomButton::延迟, engine::FieldRule::NonNegative);
}
