// The engine's own component kinds register themselves from their sources, like every other kind. In a
// static library an object file that nothing refers to is left out of the program, registrations and all,
// so the type registry calls one empty function in each of those sources.
#pragma once

namespace engine::detail {

void LinkAudioTypes();
void LinkPhysicsTypes();
void LinkRenderTypes();
void LinkUiTypes();
void LinkInputFieldTypes();
void LinkScrollRectTypes();

inline void LinkEngineTypes() {
  LinkAudioTypes();
  LinkPhysicsTypes();
  LinkRenderTypes();
  LinkUiTypes();
  LinkInputFieldTypes();
  LinkScrollRectTypes();
}

}  // namespace engine::detail
