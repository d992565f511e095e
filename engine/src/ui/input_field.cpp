#include "engine/loop/engine.h"
#include "engine/serialize/serialize.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"
#include "serialize/engine_types.h"
#include "text/utf8.h"

namespace engine {

namespace {

// Keeps printable text on one line: control characters (line breaks, tabs) are dropped.
std::string Printable(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8::SequenceLength(s, i);
    uint32_t cp = Utf8::Decode(s, i);
    if (cp >= 0x20 && cp != 0x7F) out.append(s, i, n);
    i += n;
  }
  return out;
}

}  // namespace

void InputField::Awake() {
  Refresh();
}

void InputField::Update() {
  Refresh();
}

void InputField::OnDisable() {
  if (IsFocused()) EndEdit();
}

bool InputField::IsFocused() const {
  if (!Engine::Exists()) return false;
  auto* es = Engine::Current().FindService<EventSystem>();
  return es && es->Focused() == this;
}

void InputField::Focus() {
  EventSystem::Current().SetFocus(this);
}

void InputField::EndEdit() {
  if (IsFocused()) EventSystem::Current().SetFocus(nullptr);
}

void InputField::OnPointerClick(const PointerEventData&) {
  Focus();
}

void InputField::SetText(const std::string& value) {
  std::string next = Printable(value);
  if (characterLimit > 0) next = std::string(Utf8::Prefix(next, static_cast<size_t>(characterLimit)));
  bool changed = next != text;
  text = std::move(next);
  Refresh();
  if (changed) onValueChanged.Invoke(text);
}

void InputField::Insert(const std::string& utf8) {
  std::string add = Printable(utf8);
  if (characterLimit > 0) {
    size_t have = Utf8::CountCodePoints(text);
    size_t room =
        have >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - have;
    add = std::string(Utf8::Prefix(add, room));
  }
  composition_.clear();
  if (add.empty()) {
    Refresh();
    return;
  }
  text += add;
  Refresh();
  onValueChanged.Invoke(text);
}

void InputField::Backspace() {
  // While an input method composes, it handles the key itself.
  if (!composition_.empty() || text.empty()) return;
  Utf8::PopBack(text);
  Refresh();
  onValueChanged.Invoke(text);
}

void InputField::SetComposition(std::string composition) {
  composition_ = Printable(composition);
  Refresh();
}

void InputField::Refresh() {
  std::string shown = text + composition_;
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    if (t->text != shown) t->text = shown;
  }
  if (GameObject* p = placeholder.Get(); p && p->ActiveSelf() != shown.empty()) p->SetActive(shown.empty());
}

void detail::LinkInputFieldTypes() {}

CV_COMPONENT(InputField) {
  f.Field("textComponent", &InputField::textComponent);
  f.Field("placeholder", &InputField::placeholder);
  f.Field("text", &InputField::text);
  f.Field("characterLimit", &InputField::characterLimit, engine::FieldRule::NonNegative);
  f.Field("onEndEdit", &InputField::onEndEdit);
  f.Field("onValueChanged", &InputField::onValueChanged);
}

}  // namespace engine
