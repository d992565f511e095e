#include "core/event_manager.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Entry {
  std::shared_ptr<const EventManager::Handler> handler;
  bool removed = false;
};

struct HandlerList {
  std::vector<Entry> entries;
  int dispatching = 0;
};

using Table = std::map<std::string, std::shared_ptr<HandlerList>, std::less<>>;

Table& Events() {
  static Table table;
  return table;
}

bool InForce(const Entry& e) {
  return !e.removed && e.handler->Live();
}

// Outside a dispatch: drops removed entries and those whose target is gone, and the name once nothing is
// left.
void Compact(const std::string& name, const std::shared_ptr<HandlerList>& list) {
  std::erase_if(list->entries, [](const Entry& e) { return !InForce(e); });
  auto& table = Events();
  auto it = table.find(name);
  if (list->entries.empty() && it != table.end() && it->second == list) table.erase(it);
}

}  // namespace

void EventManager::Add(const std::string& name, std::shared_ptr<const Handler> handler) {
  auto& list = Events()[name];
  if (!list) list = std::make_shared<HandlerList>();
  list->entries.push_back({std::move(handler)});
}

void EventManager::Remove(const std::string& name, const Handler& handler) {
  auto& table = Events();
  auto it = table.find(name);
  if (it == table.end()) return;
  std::shared_ptr<HandlerList> list = it->second;
  auto match = std::find_if(list->entries.begin(), list->entries.end(),
                            [&](const Entry& e) { return InForce(e) && e.handler->Equals(handler); });
  if (match == list->entries.end()) return;
  // The walk of a dispatch under way may still reach this index: mark it, the outermost dispatch drops it.
  match->removed = true;
  if (list->dispatching == 0) Compact(name, list);
}

void EventManager::Dispatch(const std::string& name, const std::type_info& argType, void* arg) {
  auto& table = Events();
  auto it = table.find(name);
  if (it == table.end()) return;
  std::shared_ptr<HandlerList> list = it->second;
  struct Walk {
    const std::string& name;
    const std::shared_ptr<HandlerList>& list;
    ~Walk() {
      if (--list->dispatching == 0) Compact(name, list);
    }
  } walk{name, list};
  ++list->dispatching;
  // Entries are only marked while a dispatch runs, so indexes stay put; additions lie beyond the end.
  const size_t end = list->entries.size();
  for (size_t i = 0; i < end; ++i) {
    if (!InForce(list->entries[i])) continue;
    std::shared_ptr<const Handler> handler = list->entries[i].handler;
    handler->Call(name, argType, arg);
  }
}

void EventManager::RemoveAllEvents() {
  for (auto& [name, list] : Events()) {
    if (list->dispatching > 0) {
      for (Entry& e : list->entries) e.removed = true;
    } else {
      list->entries.clear();
    }
  }
  Events().clear();
}

size_t EventManager::HandlerCount(std::string_view name) {
  auto& table = Events();
  auto it = table.find(name);
  if (it == table.end()) return 0;
  const auto& entries = it->second->entries;
  return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), InForce));
}
