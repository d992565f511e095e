#include "core/event_manager.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

struct Entry {
  std::shared_ptr<const EventManager::Handler> handler;
  bool removed = false;
};

// Removal marks an entry and finds it through the index by target, so that removing every handler of a
// long list (a scene of many balls going away) costs what the list costs; marked entries are dropped in
// batches, once they make up half the list, or when a dispatch ends.
struct HandlerList {
  std::vector<Entry> entries;
  std::unordered_multimap<const void*, size_t> byTarget;  // target -> index in entries
  size_t removed = 0;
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

void DropName(const std::string& name, const std::shared_ptr<HandlerList>& list) {
  auto& table = Events();
  auto it = table.find(name);
  if (it != table.end() && it->second == list) table.erase(it);
}

// Outside a dispatch: drops removed entries and those whose target is gone, and the name once nothing is
// left.
void Compact(const std::string& name, const std::shared_ptr<HandlerList>& list) {
  const size_t before = list->entries.size();
  std::erase_if(list->entries, [](const Entry& e) { return !InForce(e); });
  list->removed = 0;
  if (list->entries.size() != before) {
    list->byTarget.clear();
    for (size_t i = 0; i < list->entries.size(); ++i)
      list->byTarget.emplace(list->entries[i].handler->Target(), i);
  }
  if (list->entries.empty()) DropName(name, list);
}

}  // namespace

void EventManager::Add(const std::string& name, std::shared_ptr<const Handler> handler) {
  auto& list = Events()[name];
  if (!list) list = std::make_shared<HandlerList>();
  list->byTarget.emplace(handler->Target(), list->entries.size());
  list->entries.push_back({std::move(handler)});
}

void EventManager::Remove(const std::string& name, const Handler& handler) {
  auto& table = Events();
  auto it = table.find(name);
  if (it == table.end()) return;
  std::shared_ptr<HandlerList> list = it->second;
  // The first registration in force that equals the handler: the lowest index among its target's.
  auto [from, to] = list->byTarget.equal_range(handler.Target());
  auto match = to;
  for (auto i = from; i != to; ++i) {
    const Entry& e = list->entries[i->second];
    if (InForce(e) && e.handler->Equals(handler) && (match == to || i->second < match->second)) match = i;
  }
  if (match == to) return;
  // The walk of a dispatch under way may still reach this index: mark it; it is dropped later.
  list->entries[match->second].removed = true;
  list->byTarget.erase(match);
  ++list->removed;
  if (list->dispatching > 0) return;
  if (list->removed == list->entries.size()) {
    list->entries.clear();
    list->byTarget.clear();
    list->removed = 0;
    DropName(name, list);
  } else if (list->removed > 32 && 2 * list->removed > list->entries.size()) {
    Compact(name, list);
  }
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
    list->byTarget.clear();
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
