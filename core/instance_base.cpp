#include "core/instance_base.h"

#include "core/main_manager.h"

engine::GameObject& ManagerHost() {
  if (MainManager* main = MainManager::Instance()) return main->GetGameObject();
  // Requests before the start-up component exists (tools, tests) still get a manager that lives on.
  static engine::Handle<engine::GameObject> holder;
  if (!holder) {
    holder = engine::CreateGameObject("Managers");
    holder->MarkDontDestroyOnLoad();
  }
  return *holder.Get();
}
