#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/ui/ui.h"
#include "base/guard.h"
#include "ui_walk.h"

namespace engine {

namespace {

// The nearest object from `from` upwards with a component implementing I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      if (dynamic_cast<I*>(c.get())) return &t->GetGameObject();
    }
  }
  return nullptr;
}

// Calls every component of the object implementing I, while it stays active.
template <class I, class F>
void Deliver(GameObject* target, const char* what, F call) {
  if (!target || !target->ActiveInHierarchy()) return;
  std::vector<Handle<Component>> receivers;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
  }
  for (const auto& h : receivers) {
    Component* c = h.Get();
    if (!c || !c->GetGameObject().ActiveInHierarchy()) continue;
    I* handler = dynamic_cast<I*>(c);
    Guarded(what, [&] { call(*handler); });
  }
}

class RaycastVisitor : public UiWalk::Visitor {
 public:
  explicit RaycastVisitor(Vec2 p) : point_(p) {}
  void OnGraphic(Graphic& g, const UiFrame& frame, const std::vector<MaskScope>& masks) override {
    if (!g.raycastTarget || !frame.Contains(point_)) return;
    bool outside = UiWalk::Outside(g, masks);
    for (size_t i = 0; i < masks.size(); ++i) {
      bool inside = masks[i].frame.Contains(point_);
      // An outside-drawing graphic takes the pointer only outside its innermost mask.
      if (outside && i + 1 == masks.size() ? inside : !inside) return;
    }
    hits.push_back(&g.GetGameObject());
  }
  std::vector<GameObject*> hits;

 private:
  Vec2 point_;
};

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
  for (const Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    if (&t->GetGameObject() == ancestor) return true;
  }
  return false;
}

}  // namespace

EventSystem& EventSystem::Current() {
  Engine& engine = Engine::Current();
  if (auto* es = engine.FindService<EventSystem>()) return *es;
  EventSystem& es = engine.SetService(std::make_shared<EventSystem>());
  EventSystem* raw = &es;
  engine.AddPhaseHook(FramePhase::Input, [raw] { raw->Dispatch(); });
  return es;
}

void EventSystem::PointerDown(int pointerId, Vec2 position) {
  queue_.push_back({Queued::Kind::Down, pointerId, position, {}, {}, {}});
}
void EventSystem::PointerMove(int pointerId, Vec2 position) {
  queue_.push_back({Queued::Kind::Move, pointerId, position, {}, {}, {}});
}
void EventSystem::PointerUp(int pointerId, Vec2 position) {
  queue_.push_back({Queued::Kind::Up, pointerId, position, {}, {}, {}});
}
void EventSystem::Scroll(Vec2 position, Vec2 delta) {
  queue_.push_back({Queued::Kind::Scroll, -1, position, delta, {}, {}});
}
void EventSystem::TextInput(std::string utf8) {
  queue_.push_back({Queued::Kind::Text, 0, {}, {}, std::move(utf8), {}});
}
void EventSystem::TextEditing(std::string composition) {
  queue_.push_back({Queued::Kind::Editing, 0, {}, {}, std::move(composition), {}});
}
void EventSystem::Key(KeyCode key) {
  queue_.push_back({Queued::Kind::Key, 0, {}, {}, {}, key});
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screenPosition) const {
  if (!Scene::HasActive()) return {};
  RaycastVisitor v(screenPosition);
  UiWalk::Walk(Scene::Active(), Screen::Width(), Screen::Height(), v);
  std::reverse(v.hits.begin(), v.hits.end());
  return v.hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screenPosition) const {
  auto hits = RaycastAll(screenPosition);
  return hits.empty() ? nullptr : hits.front();
}

InputField* EventSystem::Focused() const {
  return focused_.Get();
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  focused_ = field;
  if (field) field->Refresh();
  if (old) {
    old->composition_.clear();
    old->Refresh();
    Guarded("end of edit", [old] { old->onEndEdit.Invoke(old->text); });
  }
}

void EventSystem::Dispatch() {
  if (focused_.WasSet() && !focused_.Get()) focused_.Reset();
  while (!queue_.empty()) {
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    switch (q.kind) {
      case Queued::Kind::Down:
        OnDown(q);
        break;
      case Queued::Kind::Move:
        OnMove(q);
        break;
      case Queued::Kind::Up:
        OnUp(q);
        break;
      case Queued::Kind::Scroll:
        OnScroll(q);
        break;
      case Queued::Kind::Text:
        if (InputField* f = Focused()) Guarded("text input", [&] { f->Insert(q.text); });
        break;
      case Queued::Kind::Editing:
        if (InputField* f = Focused()) f->SetComposition(q.text);
        break;
      case Queued::Kind::Key:
        if (InputField* f = Focused()) {
          if (q.key == KeyCode::Backspace) {
            Guarded("text input", [&] { f->Backspace(); });
          } else {
            SetFocus(nullptr);
          }
        }
        break;
    }
  }
}

void EventSystem::OnDown(const Queued& q) {
  GameObject* hit = RaycastTop(q.position);
  // A press anywhere but on the focused field ends its edit.
  if (InputField* f = Focused(); f && !IsWithin(hit, &f->GetGameObject())) SetFocus(nullptr);
  Pointer p;
  p.pressPosition = p.last = q.position;
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  p.press = down ? down : click;
  p.click = click;
  p.drag = FindHandler<IDragHandler>(hit);
  pointers_[q.pointerId] = p;
  PointerEventData e;
  e.position = e.pressPosition = q.position;
  e.pointerId = q.pointerId;
  Deliver<IPointerDownHandler>(down, "pointer down handler",
                               [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::OnMove(const Queued& q) {
  auto it = pointers_.find(q.pointerId);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  PointerEventData e;
  e.position = q.position;
  e.delta = q.position - p.last;
  e.pointerId = q.pointerId;
  e.pressPosition = p.pressPosition;
  p.last = q.position;
  GameObject* drag = p.drag.Get();
  if (!p.dragging && drag && Distance(q.position, p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    e.dragging = true;
    Deliver<IBeginDragHandler>(drag, "begin-drag handler", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // Dragging something else than what was pressed releases the press and rules out the click.
    if (GameObject* press = p.press.Get(); press != drag) {
      Deliver<IPointerUpHandler>(press, "pointer up handler",
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      p.press.Reset();
      p.eligibleForClick = false;
    }
  }
  if (p.dragging) {
    e.dragging = true;
    Deliver<IDragHandler>(p.drag.Get(), "drag handler", [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void EventSystem::OnUp(const Queued& q) {
  auto it = pointers_.find(q.pointerId);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  pointers_.erase(it);
  PointerEventData e;
  e.position = q.position;
  e.delta = q.position - p.last;
  e.pointerId = q.pointerId;
  e.pressPosition = p.pressPosition;
  e.dragging = p.dragging;
  Deliver<IPointerUpHandler>(p.press.Get(), "pointer up handler",
                             [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (p.eligibleForClick && p.click) {
    GameObject* over = FindHandler<IPointerClickHandler>(RaycastTop(q.position));
    if (over == p.click.Get()) {
      Deliver<IPointerClickHandler>(over, "click handler",
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
  }
  if (p.dragging) {
    Deliver<IEndDragHandler>(p.drag.Get(), "end-drag handler", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  }
}

void EventSystem::OnScroll(const Queued& q) {
  GameObject* target = FindHandler<IScrollHandler>(RaycastTop(q.position));
  PointerEventData e;
  e.position = e.pressPosition = q.position;
  e.scrollDelta = q.delta;
  e.pointerId = q.pointerId;
  Deliver<IScrollHandler>(target, "scroll handler", [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace engine
